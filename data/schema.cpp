// The five tables of the system with their declared fields, in table order.
#include "schema.h"

#include "engine/names.h"

namespace {

// Each field is brace-built as {name, kind, size, required}. Only text fields carry a size. Only
// number() can mark a field required, through its second argument.
FieldDef autoInc(const char* name) { return {name, FieldKind::AutoIncrement, 0, false}; }
FieldDef number(const char* name, bool required = false) {
    return {name, FieldKind::Number, 0, required};
}
FieldDef money(const char* name) { return {name, FieldKind::Money, 0, false}; }
FieldDef text(const char* name, int size) { return {name, FieldKind::Text, size, false}; }

constexpr bool kRequired = true;

}  // namespace

// The name goes through std::string to the engine's mapping from a file name such as "pessoa.DB"
// to the table name it opens.
QString TableDef::sqlName() const {
    return QString::fromStdString(engine::tableOfFileName(fileName.toStdString()));
}

namespace schema {

const TableDef& pessoa() {
    // Each definition is a function-local static, built on its first call and shared by every
    // caller. The two empty braces are an empty index name and no master field, so this table
    // follows no master.
    static const TableDef def{"pessoa.DB", {}, {},
                              {number("Id_Cliente"), autoInc("Id_Pessoa"), text("Nome", 50),
                               number("Id_Endereco_Padrao"), text("Telefone", 10),
                               text("Obs", 100), number("Status")}};
    return def;
}

const TableDef& endereco() {
    // Index and master field are both Id_Cliente, so as a detail it shows the rows whose
    // Id_Cliente equals the master's Id_Cliente.
    static const TableDef def{"endereco.DB", "Id_Cliente", "Id_Cliente",
                              {autoInc("Id_Endereco"), number("Id_Cliente", kRequired),
                               text("Tipo_Logradouro", 6), text("Logradouro", 50),
                               text("Complemento", 25), text("Bairro", 25), text("Cidade", 25),
                               text("UF", 2), text("Pais", 25), text("Obs", 100),
                               number("Status")}};
    return def;
}

const TableDef& produto() {
    static const TableDef def{"produto.db", {}, {},
                              {autoInc("Id_Produto"), text("Produto", 30), text("Descricao", 60),
                               money("Valor"), text("Obs", 100), number("Status")}};
    return def;
}

const TableDef& notaFiscal() {
    // Numero_NF is a plain number declared ahead of the auto-increment key Id_Nota_Fiscal, so the
    // key is not the first field here.
    static const TableDef def{"nota_fiscal.db", {}, {},
                              {number("Numero_NF"), autoInc("Id_Nota_Fiscal"),
                               number("Id_Cliente", kRequired), number("Id_Endereco", kRequired),
                               text("Data", 8), text("Obs", 100), number("Status")}};
    return def;
}

const TableDef& item() {
    // Index and master field differ here: the detail is ranged on its Id_Nota_Fiscal index by the
    // master's Numero_NF value, so item rows match on the invoice number.
    static const TableDef def{"item.DB", "Id_Nota_Fiscal", "Numero_NF",
                              {autoInc("Id_Item"), number("Id_Nota_Fiscal", kRequired),
                               number("Id_Produto"), number("Quantidade"), number("Status")}};
    return def;
}

const std::vector<const TableDef*>& all() {
    // The vector holds pointers to the five statics above, in this order, which is the order in
    // which createSqliteTables creates the tables.
    static const std::vector<const TableDef*> tables{&pessoa(), &endereco(), &produto(),
                                                     &notaFiscal(), &item()};
    return tables;
}

}  // namespace schema
