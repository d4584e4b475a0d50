// soak_poster TAG: posts through the data layer without end, on the database the engine's
// configuration names as nota_fiscal, and prints a line for each post only after it returned:
//   product ID NAME        a product inserted (revision 0)
//   revision ID R          a product's revision R posted (under its edit lock)
//   item ID INVOICE PRODUCT QUANTITY
// Each row carries its own check (soak_rows.h), so a half-written row shows. Meant to be
// killed at any moment; a failed post (a record the other poster is editing) is reported on
// stderr, given up, and the loop goes on.
#include <QLocale>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <unistd.h>

#include "data_layer.h"
#include "locale_settings.h"
#include "soak_rows.h"

using namespace reliability;

namespace {

// The line goes out in one write, after the post returned.
void acknowledge(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

std::int64_t idOf(const Table& table, const char* field) {
    return static_cast<std::int64_t>(table.fieldByName(field).asFloat());
}

class Poster {
public:
    explicit Poster(std::string tag)
        : tag_(std::move(tag)), random_(std::hash<std::string>{}(tag_)),
          products_(openTable(schema::produto())), items_(openTable(schema::item())) {}

    void step() {
        try {
            switch (random_() % 3) {
            case 0: insertProduct(); break;
            case 1: reviseProduct(); break;
            default: insertItem(); break;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "post failed: %s\n", e.what());
            products_->cancel();
            items_->cancel();
        }
    }

private:
    void insertProduct() {
        const std::string name = tag_ + "-" + std::to_string(++made_);
        products_->insert();
        setValues(*products_, productValues(name, 0));
        products_->post();
        acknowledge("product " + std::to_string(idOf(*products_, "Id_Produto")) + " " + name);
    }

    // A product anywhere in the table, this poster's or another's, one revision further.
    void reviseProduct() {
        products_->last();
        products_->moveBy(-static_cast<int>(random_() % 8));
        if (products_->isEmpty()) return insertProduct();
        products_->edit();
        const std::string name = products_->fieldByName("Produto").asString().toStdString();
        const int revision = static_cast<int>(products_->fieldByName("Status").asFloat()) + 1;
        setValues(*products_, productValues(name, revision));
        products_->post();
        acknowledge("revision " + std::to_string(idOf(*products_, "Id_Produto")) + " " +
                    std::to_string(revision));
    }

    void insertItem() {
        const ItemRow row{static_cast<int>(random_() % 50) + 1,
                          static_cast<int>(random_() % 1000), static_cast<int>(random_() % 99) + 1};
        items_->insert();
        setValues(*items_, itemValues(row));
        items_->post();
        acknowledge("item " + std::to_string(idOf(*items_, "Id_Item")) + " " +
                    std::to_string(row.invoice) + " " + std::to_string(row.product) + " " +
                    std::to_string(row.quantity));
    }

    std::string tag_;
    std::mt19937 random_;
    std::unique_ptr<Table> products_, items_;
    int made_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soak_poster TAG\n");
        return 2;
    }
    LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale::c()));
    try {
        Poster poster(argv[1]);
        for (;;) poster.step();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak_poster: %s\n", e.what());
        return 1;
    }
}
