// The four things that join a data source (the edit, the navigator, the grid and a detail
// table's master link) share one link: joining another source leaves the one before, and going
// away, or the source going first, leaves nothing behind.
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "data_source.h"
#include "db_edit.h"
#include "db_grid.h"
#include "db_navigator.h"
#include "table.h"

namespace {

// Each entry pairs a label for SCOPED_TRACE with a way to build something already joined to a
// source and a way to join it to another, so both tests run the same steps over all four kinds.
struct Joiner {
    const char* what;
    std::function<std::unique_ptr<QObject>(DataSource*)> make;
    std::function<void(QObject&, DataSource*)> join;
};

// Builds the entry for any control that has setDataSource; the static_cast in the join lambda
// relies on the QObject having been made by the same entry's make.
template <class Control>
Joiner controlJoiner(const char* what) {
    return {what,
            [](DataSource* source) {
                auto control = std::make_unique<Control>();
                control->setDataSource(source);
                return std::unique_ptr<QObject>(std::move(control));
            },
            [](QObject& control, DataSource* source) {
                static_cast<Control&>(control).setDataSource(source);
            }};
}

// The detail table joins through setMasterSource rather than setDataSource, so it needs its own
// pair of lambdas instead of controlJoiner.
const Joiner kJoiners[] = {
    controlJoiner<DBEdit>("edit"),
    controlJoiner<DBNavigator>("navigator"),
    controlJoiner<DBGrid>("grid"),
    {"detail table",
     [](DataSource* source) {
         auto detail = std::make_unique<Table>("Table2");
         detail->setMasterSource(source);
         return std::unique_ptr<QObject>(std::move(detail));
     },
     [](QObject& detail, DataSource* source) {
         static_cast<Table&>(detail).setMasterSource(source);
     }},
};

TEST(SourceLink, JoiningAnotherSourceLeavesTheOneBeforeAndGoingAwayLeavesBoth) {
    for (const Joiner& joiner : kJoiners) {
        SCOPED_TRACE(joiner.what);
        DataSource first, second;
        std::unique_ptr<QObject> control = joiner.make(&first);
        EXPECT_EQ(first.links().size(), 1u);

        joiner.join(*control, &second);
        EXPECT_EQ(first.links().size(), 0u);
        EXPECT_EQ(second.links().size(), 1u);
        // Joining the source it is already joined to must not add a second link, so the count
        // stays at 1.
        joiner.join(*control, &second);
        EXPECT_EQ(second.links().size(), 1u);

        // Destroying the control must remove its link from the source that outlives it.
        control.reset();
        EXPECT_EQ(second.links().size(), 0u);
    }
}

TEST(SourceLink, ASourceDestroyedFirstIsNoLongerJoined) {
    for (const Joiner& joiner : kJoiners) {
        SCOPED_TRACE(joiner.what);
        auto source = std::make_unique<DataSource>();
        std::unique_ptr<QObject> control = joiner.make(source.get());
        // The source goes before the control, so the following join must leave the destroyed
        // source untouched and give other exactly one link.
        source.reset();
        DataSource other;
        joiner.join(*control, &other);  // leaves nothing, joins the other
        EXPECT_EQ(other.links().size(), 1u);
        control.reset();
        EXPECT_EQ(other.links().size(), 0u);
    }
}

}  // namespace
