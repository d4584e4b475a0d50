#pragma once
// The rows the kill soak writes, each carrying its own check: every column follows from the
// product's name and revision, or from the item's invoice, product and quantity, so a row
// written in part never passes.

#include <cstdint>
#include <string>

#include "data_layer.h"

namespace reliability {

inline std::string productDescription(const std::string& name, int revision) {
    std::string text = "revision " + std::to_string(revision) + " of " + name + " ";
    while (text.size() < 60) text += '.';
    return text.substr(0, 60);
}
inline std::string productNote(const std::string& name) {
    std::string text;
    while (text.size() < 100) text += name + ";";
    return text.substr(0, 100);
}
inline double productPrice(int revision) { return revision * 1.25 + 0.5; }

inline FieldValues productValues(const std::string& name, int revision) {
    return {{"Produto", name},
            {"Descricao", productDescription(name, revision)},
            {"Valor", productPrice(revision)},
            {"Obs", productNote(name)},
            {"Status", double(revision)}};
}

struct ItemRow {
    int invoice = 0, product = 0, quantity = 0;
    double check() const { return invoice * 100003.0 + product * 101.0 + quantity; }
};

inline FieldValues itemValues(const ItemRow& row) {
    return {{"Id_Nota_Fiscal", double(row.invoice)},
            {"Id_Produto", double(row.product)},
            {"Quantidade", double(row.quantity)},
            {"Status", row.check()}};
}

}  // namespace reliability
