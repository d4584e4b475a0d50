// A detail table following its master: the range on the link value, new rows taking it,
// and the detail settling before the master acts; on each storage.
#include <gtest/gtest.h>

#include <QLocale>

#include "data_source.h"
#include "errors.h"
#include "schema.h"
#include "support/temp_database.h"
#include "table.h"

using testing_support::StorageKind;
using testing_support::TempDatabase;

namespace {

class MasterDetailTest : public ::testing::TestWithParam<StorageKind> {
protected:
    // Customers 7 and 8 each get two addresses, inserted out of order. The detail follows the
    // master source through Id_Cliente, and the master is opened first so the detail starts on
    // customer 7's range.
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
        db.emplace(TempDatabase::Content::Tables, GetParam());
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        db->exec("INSERT INTO pessoa (Id_Cliente, Nome) VALUES (7, 'Ana'), (8, 'Bruno')");
        db->exec("INSERT INTO endereco (Id_Cliente, Logradouro) VALUES "
                "(8, 'Rua B1'), (7, 'Rua A1'), (7, 'Rua A2'), (8, 'Rua B2')");

        pessoas.setDatabaseName("C:\\nota_fiscal");
        pessoas.setDefinition(schema::pessoa());
        masterSource.setDataSet(&pessoas);
        enderecos.setDatabaseName("C:\\nota_fiscal");
        enderecos.setDefinition(schema::endereco());
        enderecos.setMasterSource(&masterSource);
        enderecos.setMasterFields("Id_Cliente");
        pessoas.open();
        enderecos.open();
    }

    // Lists the current detail row's street, then up to 10 rows after it, taking values[3] from
    // the engine's records. Tests call it on the first row of a range, so it shows the whole
    // range. An empty detail gives an empty list.
    QStringList shownStreets() {
        QStringList streets;
        if (enderecos.isEmpty()) return streets;
        streets << enderecos.fieldByName("Logradouro").displayText();
        for (const Record& row : enderecos.neighbours(10, true))
            streets << QString::fromStdString(std::get<std::string>(row.values[3]));
        return streets;
    }

    std::optional<TempDatabase> db;
    Table pessoas{"Table1"};
    Table enderecos{"Table2"};
    DataSource masterSource;
};

INSTANTIATE_FOR_BOTH_STORAGES(MasterDetailTest);

TEST_P(MasterDetailTest, DetailShowsTheRowsOfTheCurrentMaster) {
    EXPECT_EQ(shownStreets(), (QStringList{"Rua A1", "Rua A2"}));
    enderecos.next();
    pessoas.next();
    EXPECT_EQ(shownStreets(), (QStringList{"Rua B1", "Rua B2"}));
    // Moving the master puts the detail on the first row of the new range, even though the detail
    // had been moved to its second row before.
    EXPECT_TRUE(enderecos.bof());  // on the first row of the new range

    pessoas.insert();  // a new customer has no number yet, so no addresses
    EXPECT_TRUE(enderecos.isEmpty());
    pessoas.cancel();
    EXPECT_EQ(shownStreets(), (QStringList{"Rua B1", "Rua B2"}));

    // Closing the master leaves the detail empty.
    pessoas.close();
    EXPECT_TRUE(enderecos.isEmpty());
}

TEST_P(MasterDetailTest, WritingTheLinkFieldMovesTheDetailAtOnce) {
    pessoas.edit();
    // The detail switches to customer 8's rows as soon as the link text is set, before any post.
    // The stored pessoa row still holds 7.
    pessoas.fieldByName("Id_Cliente").setText("8");
    EXPECT_EQ(shownStreets(), (QStringList{"Rua B1", "Rua B2"}));
    EXPECT_EQ(db->rows("SELECT Id_Cliente FROM pessoa WHERE Nome = 'Ana'"), QStringList{"7"});

    // The rows shown before keep the old value.
    pessoas.post();
    // Posting the master does not re-key the detail rows shown before the change.
    EXPECT_EQ(db->rows("SELECT Logradouro FROM endereco WHERE Id_Cliente = 7 ORDER BY Id_Endereco"),
              (QStringList{"Rua A1", "Rua A2"}));
}

TEST_P(MasterDetailTest, NewDetailRowTakesTheLinkValueWithoutCountingAsAChange) {
    enderecos.insert();
    // The new detail row takes 7 from the master, but modified() stays false. Moving the master
    // therefore drops it, and endereco keeps its four rows.
    EXPECT_EQ(enderecos.fieldByName("Id_Cliente").displayText(), "7");
    EXPECT_FALSE(enderecos.modified());
    pessoas.next();  // the unchanged row is discarded on the way
    EXPECT_EQ(db->rows("SELECT * FROM endereco").size(), 4);

    enderecos.append();
    enderecos.fieldByName("Logradouro").setText("Rua B3");
    // The appended row has a typed street, so it is posted with the master's 8 before the master
    // moves back to 7.
    pessoas.prior();  // a changed row is posted first
    EXPECT_EQ(db->rows("SELECT Id_Cliente FROM endereco WHERE Logradouro = 'Rua B3'"),
              QStringList{"8"});
    EXPECT_EQ(shownStreets(), (QStringList{"Rua A1", "Rua A2"}));
}

TEST_P(MasterDetailTest, FailingDetailRowStopsTheMastersPost) {
    pessoas.edit();
    pessoas.fieldByName("Nome").setText("Ana Maria");
    enderecos.insert();
    enderecos.fieldByName("Logradouro").setText("Rua A3");
    enderecos.fieldByName("Id_Cliente").clear();

    try {
        // The master's post settles the detail first. The detail row, its Id_Cliente cleared,
        // fails the required check, and the error comes out of pessoas.post().
        pessoas.post();
        FAIL() << "the post went through";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Field 'Id_Cliente' must have a value");
    }
    // Both tables keep their states and nothing is written to either table.
    EXPECT_EQ(pessoas.state(), DataSet::State::Edit);
    EXPECT_EQ(enderecos.state(), DataSet::State::Insert);
    EXPECT_EQ(db->rows("SELECT Nome FROM pessoa WHERE Id_Cliente = 7"), QStringList{"Ana"});
    EXPECT_EQ(db->rows("SELECT * FROM endereco").size(), 4);

    // Mended, the detail row goes first and then the master.
    enderecos.fieldByName("Id_Cliente").setText("7");
    pessoas.post();
    EXPECT_EQ(db->rows("SELECT Nome FROM pessoa WHERE Id_Cliente = 7"), QStringList{"Ana Maria"});
    EXPECT_EQ(db->rows("SELECT Id_Cliente FROM endereco WHERE Logradouro = 'Rua A3'"),
              QStringList{"7"});
}

// The first detail row, Rua A1, is given key 8 and posted. It leaves customer 7's range, so only
// Rua A2 is shown, and it is stored with 8.
TEST_P(MasterDetailTest, DetailRowGivenAnotherKeyLeavesTheRange) {
    enderecos.edit();
    enderecos.fieldByName("Id_Cliente").setText("8");
    enderecos.post();
    EXPECT_EQ(shownStreets(), QStringList{"Rua A2"});
    EXPECT_EQ(db->rows("SELECT Id_Cliente FROM endereco WHERE Logradouro = 'Rua A1'"),
              QStringList{"8"});
}

}  // namespace
