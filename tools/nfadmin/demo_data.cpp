// nfadmin init --demo: a few customers with addresses, products and two invoices with items,
// written in one transaction through either storage's row writer.
// Invoice 1 totals R$ 20,00: 1 x 10,00 + 2 x 2,50 + 4 x 1,25.
#include "demo_data.h"

#include "admin.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/write_transaction.h"
#include "row_writers.h"
#include "schema.h"

namespace nfadmin {
namespace {

using engine::Value;

// Every number is written as a double Value, ids and quantities included.
Value number(double value) { return value; }
Value text(const char* value) { return std::string(value); }

// id is the customer's own number and is written into both its address rows and its customer row.
// The first of its addresses becomes its default address.
struct Customer {
    double id;
    const char* name;
    const char* phone;
    struct Address {
        const char *kind, *street, *complement, *district, *city, *state;
    };
    std::vector<Address> addresses;
};

// Built once on first use. The invoices below refer to customers by their position in this list,
// so reordering it changes which customer each invoice belongs to.
const std::vector<Customer>& customers() {
    static const std::vector<Customer> list{
        {1, "Maria da Silva", "1132345678",
         {{"Rua", "das Flores, 123", "Apto 42", "Jardim Paulista", "São Paulo", "SP"},
          {"Av.", "Paulista, 1000", "Conjunto 12", "Bela Vista", "São Paulo", "SP"}}},
        {2, "João Pereira", "4133221100",
         {{"Rua", "XV de Novembro, 500", "", "Centro", "Curitiba", "PR"}}},
        {3, "Ana Souza", "5132109876",
         {{"Rua", "dos Andradas, 1234", "Sala 5", "Centro Histórico", "Porto Alegre", "RS"},
          {"Av.", "Atlântica, 1702", "Bloco B", "Copacabana", "Rio de Janeiro", "RJ"}}},
        {4, "Carlos Oliveira", "7133445566",
         {{"Rua", "Chile, 22", "", "Centro", "Salvador", "BA"}}},
    };
    return list;
}

struct Product {
    const char *name, *description;
    double price;
};

// Invoice lines name products by their position here. For example, positions 0, 1 and 2 priced
// 10.00, 2.50 and 1.25 give invoice 1 its total of 20.00.
const std::vector<Product>& products() {
    static const std::vector<Product> list{
        {"Caderno", "Caderno universitário 200 folhas", 10.00},
        {"Caneta", "Caneta esferográfica azul", 2.50},
        {"Borracha", "Borracha branca macia", 1.25},
        {"Lápis", "Lápis preto nº 2", 0.90},
        {"Régua", "Régua de acrílico 30 cm", 3.75},
        {"Mochila", "Mochila escolar com duas alças", 89.90},
    };
    return list;
}

}  // namespace

void addDemoData(const std::string& folder) {
    engine::SqliteConnection connection(folder + "/" + engine::SqliteStorage::kFileName,
                                        engine::SqliteConnection::Mode::ReadWrite);
    // The whole set goes into one transaction; if writeDemoData throws, commit is never reached.
    engine::WriteTransaction transaction(connection.handle());
    SqliteRowWriter writer(connection.handle());
    writeDemoData(writer);
    transaction.commit();
}

// Rows are written in dependency order. A customer's addresses come before the customer row, which
// stores the id returned for its first address. Products come before invoices because the items
// store the product ids that are returned here.
void writeDemoData(RowWriter& writer) {
    std::vector<std::int64_t> firstAddress;
    for (const Customer& customer : customers()) {
        std::int64_t first = 0;
        for (const Customer::Address& address : customer.addresses) {
            const std::int64_t id = writer.insert(
                schema::endereco(),
                {{"Id_Cliente", number(customer.id)}, {"Tipo_Logradouro", text(address.kind)},
                 {"Logradouro", text(address.street)}, {"Complemento", text(address.complement)},
                 {"Bairro", text(address.district)}, {"Cidade", text(address.city)},
                 {"UF", text(address.state)}, {"Pais", text("Brasil")}, {"Status", number(1)}});
            // Keeps the id of the first address inserted; it stays 0 for a customer with no
            // addresses.
            if (!first) first = id;
        }
        // firstAddress runs parallel to customers(), so an invoice finds its customer's address by
        // the same position.
        firstAddress.push_back(first);
        writer.insert(schema::pessoa(),
                      {{"Id_Cliente", number(customer.id)}, {"Nome", text(customer.name)},
                       {"Id_Endereco_Padrao", number(static_cast<double>(first))},
                       {"Telefone", text(customer.phone)}, {"Status", number(1)}});
    }

    std::vector<std::int64_t> productIds;
    for (const Product& product : products())
        productIds.push_back(writer.insert(
            schema::produto(), {{"Produto", text(product.name)},
                                {"Descricao", text(product.description)},
                                {"Valor", number(product.price)},
                                {"Status", number(1)}}));

    struct Line { int product; double quantity; };
    struct Invoice { double number; int customer; const char* date; std::vector<Line> lines; };
    // customer and product are positions in customers() and products(). Invoice 2 goes to the
    // second customer: 2 × 3.75 + 1 × 89.90 = 97.40.
    const std::vector<Invoice> invoices{
        {1, 0, "15/03/24", {{0, 1}, {1, 2}, {2, 4}}},
        {2, 1, "16/03/24", {{4, 2}, {5, 1}}},
    };
    for (const Invoice& invoice : invoices) {
        const Customer& customer = customers()[invoice.customer];
        writer.insert(
            schema::notaFiscal(),
            {{"Numero_NF", number(invoice.number)},
             {"Id_Cliente", number(customer.id)},
             {"Id_Endereco", number(static_cast<double>(firstAddress[invoice.customer]))},
             {"Data", text(invoice.date)}, {"Status", number(1)}});
        // Each item refers to its invoice by the invoice number, not by an id returned from the
        // insert.
        for (const Line& line : invoice.lines)
            writer.insert(schema::item(),
                          {{"Id_Nota_Fiscal", number(invoice.number)},
                           {"Id_Produto", number(static_cast<double>(productIds[line.product]))},
                           {"Quantidade", number(line.quantity)}});
    }
}

}  // namespace nfadmin
