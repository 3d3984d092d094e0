#include "MoreTest.h"

#include "screens/more/QVMessageCell.h"
#include "screens/more/QVMessageController.h"

#include "core/foundation/QVNotificationName.h"
#include "core/models/records/MessageInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"
#include "shell/QVWebViewController.h"

#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

using more_test::Json;

// A server holding `served` messages (ids from 601, all unread), paged as
// asked; reads and deletes are accepted or refused as the test says, an
// accepted delete removes the message from the server.
class MessageScreenTest : public more_test::MoreAppTest {
protected:
    void SetUp() override {
        MoreAppTest::SetUp();
        sim->setHandler("getMessageInfoList", [this](const sim::RecordedRequest& request) {
            const auto page = request.params.value("pageno", 1);
            const auto size = request.params.value("pagesize", 12);
            Json list = Json::array();
            std::unique_lock lock(servedMutex);
            for (std::size_t i = static_cast<std::size_t>((page - 1) * size);
                 i < served.size() && i < static_cast<std::size_t>(page * size); ++i) {
                const int id = served[i];
                list.push_back({{"id", id}, {"title", "标题"}, {"content", "<p>消息" + std::to_string(id) + "</p>"},
                                {"isread", 0}, {"messagetype", "类型" + std::to_string(id)},
                                {"sendtime", "2016-11-08 10:" + std::to_string(id % 60)}});
            }
            const auto total = served.size();
            lock.unlock();
            // The page is taken now; a held one comes later, as it was.
            if (auto* gate = holdPage.exchange(nullptr)) gate->wait();
            return Json{{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {"messageList", list}};
        });
        sim->setHandler("readMessage", [this](const sim::RecordedRequest&) { return answer(readAccepted); });
        sim->setHandler("deletMessage", [this](const sim::RecordedRequest& request) {
            // A held delete is applied once the gate opens.
            if (auto* gate = holdDelete.exchange(nullptr)) gate->wait();
            if (deleteAccepted) {
                std::lock_guard lock(servedMutex);
                std::erase(served, request.params.value("id", 0));
            }
            ++deletesAnswered;
            return answer(deleteAccepted);
        });
    }

    static Json answer(bool accepted) {
        return accepted ? Json{{"statusCode", 0}, {"statusMessage", ""}} : Json{{"statusCode", 1}, {"statusMessage", ""}};
    }

    void serve(int count) {
        served.clear();
        for (int i = 0; i < count; ++i) served.push_back(601 + i);
    }

    // Logs in, opens the "more" tab and taps its mail item; the screen with
    // its first page come.
    std::shared_ptr<QVMessageController> open() {
        logInWithAccount();
        selectTab(QVMainController::kMoreTab);
        EXPECT_TRUE(await([&] { return mainController()->navigationItem().rightBarButtonItem() != nullptr; }));
        settle();
        auto item = mainController()->navigationItem().rightBarButtonItem();
        if (!item) return nullptr;
        EXPECT_TRUE(ui::ControllerDriver::tapBarButtonItem(*item));
        settle();
        auto screen = std::dynamic_pointer_cast<QVMessageController>(topScreen());
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        EXPECT_TRUE(awaitRequests("getMessageInfoList", 1));
        EXPECT_TRUE(awaitAnswers());
        EXPECT_EQ(userModel->messageLise().size(), std::min<std::size_t>(served.size(), 12));
        return screen;
    }

    static std::shared_ptr<QVMessageCell> cell(QVMessageController& screen, std::size_t row) {
        return std::dynamic_pointer_cast<QVMessageCell>(screen.tableView()->cellForRow({0, row}));
    }
    static std::string iconOf(const QVMessageCell& cell) {
        const auto& image = cell.iconImageView()->image();
        return image ? image->name() : std::string();
    }

    // The handlers run on the simulator's threads, side by side.
    std::mutex servedMutex;
    std::vector<int> served;
    // The next page's reply waits for this gate, with what the server held
    // when it was asked.
    std::atomic<sim::ReplyGate*> holdPage = nullptr;
    std::atomic<sim::ReplyGate*> holdDelete = nullptr;
    std::atomic<bool> readAccepted = true;
    std::atomic<bool> deleteAccepted = true;
    std::atomic<int> deletesAnswered = 0;
};

TEST_F(MessageScreenTest, TwelveOfFourteenShowWithARowThatAsksTheRest) {
    serve(14);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), base::localized("str_title_message_center"));
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfRows(0), 13u);
    EXPECT_EQ(sim->requests("getMessageInfoList").size(), 1u);

    auto first = cell(*screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "类型601");
    EXPECT_EQ(first->timeLabel()->text(), "2016-11-08 10:1");
    EXPECT_EQ(iconOf(*first), "massage_nor");
    EXPECT_EQ(first->titleLabel()->textColor(), ui::Color::rgba(0.4, 0.4, 0.4));

    // The last row reuses a cell of a message scrolled away: it shows none
    // of that message while the next page loads.
    table->scrollToRow({0, 12}, ui::TableView::ScrollPosition::bottom, false);
    table->layoutIfNeeded();
    auto last = cell(*screen, 12);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->titleLabel()->text(), "");
    EXPECT_EQ(last->timeLabel()->text(), "");
    EXPECT_EQ(iconOf(*last), "");
    EXPECT_FALSE(ui::ScrollDriver::swipeToDelete(*table, {0, 12}));

    ASSERT_TRUE(awaitRequests("getMessageInfoList", 2));
    EXPECT_EQ(sim->lastRequest("getMessageInfoList")->params.value("pageno", 0), 2);
    ASSERT_TRUE(await([&] { return userModel->messageLise().size() == 14; }));
    settle();
    EXPECT_EQ(table->numberOfRows(0), 14u);
    table->scrollToRow({0, 13}, ui::TableView::ScrollPosition::bottom, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(cell(*screen, 13));
    EXPECT_EQ(cell(*screen, 13)->titleLabel()->text(), "类型614");
}

TEST_F(MessageScreenTest, NoMessageShowsTheEmptyViewAtTheTableTop) {
    serve(0);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 0u);
    auto empty = screen->emptyView();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->superview());
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->frame().origin.y, screen->tableView()->frame().origin.y);
}

// A tap opens the text and sends the read; the row turns read only when the
// server accepted it.
TEST_F(MessageScreenTest, AnOpenedMessageShowsReadOnlyWhenTheServerTookTheRead) {
    struct Case {
        bool accepted;
        const char* icon;
        ui::Color color;
    } cases[] = {{true, "massage_sel", ui::Color::white(2.0 / 3.0)}, {false, "massage_nor", ui::Color::rgba(0.4, 0.4, 0.4)}};
    serve(3);
    auto screen = open();
    ASSERT_TRUE(screen);
    std::size_t row = 0;
    for (const auto& c : cases) {
        readAccepted = c.accepted;
        const int id = served[row];
        auto reads = countPosts(QVNotificationName::message_read);
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*screen->tableView(), {0, row}));
        settle();
        auto web = std::dynamic_pointer_cast<QVWebViewController>(topScreen());
        ASSERT_TRUE(web) << c.accepted;
        EXPECT_EQ(web->title(), base::localized("str_title_message_detail"));
        EXPECT_EQ(web->htmlContent(), "<p>消息" + std::to_string(id) + "</p>");
        ASSERT_TRUE(await([&] { return reads->posts == 1; }));
        settle();
        EXPECT_EQ(sim->lastRequest("readMessage")->params.value("id", 0), id);

        rootNavigation()->popViewController(false);
        settle();
        ASSERT_EQ(topScreen(), screen);
        auto shown = cell(*screen, row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(iconOf(*shown), c.icon) << c.accepted;
        EXPECT_EQ(shown->titleLabel()->textColor(), c.color) << c.accepted;
        EXPECT_EQ(shown->timeLabel()->textColor(), c.color) << c.accepted;
        ++row;
    }
}

// The row leaves at once; a refused delete brings it back and says so, and
// the same message can then be deleted for good.
TEST_F(MessageScreenTest, ASwipedMessageIsDeletedOrComesBackWhenRefused) {
    struct Case {
        bool accepted;
        std::size_t rowsAfter;
        const char* thirdRow;
    } cases[] = {{false, 5, "类型603"}, {true, 4, "类型604"}};
    serve(5);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfRows(0), 5u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accepted);
        deleteAccepted = c.accepted;
        const auto deletes = sim->requests("deletMessage").size();
        const auto pages = sim->requests("getMessageInfoList").size();

        auto button = ui::ScrollDriver::swipeToDelete(*table, {0, 2});
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleForState(ui::controlStateNormal).value_or(""), base::localized("str_delete"));
        // The row goes at the tap, before any reply can come.
        ASSERT_TRUE(ui::InputDriver::tap(*button));
        table->layoutIfNeeded();
        EXPECT_EQ(table->numberOfRows(0), 4u);
        EXPECT_EQ(cell(*screen, 2)->titleLabel()->text(), "类型604");
        ASSERT_TRUE(awaitRequests("deletMessage", deletes + 1));
        EXPECT_EQ(sim->lastRequest("deletMessage")->params.value("id", 0), 603);

        if (!c.accepted) {
            ASSERT_TRUE(await([] { return ui::Toast::current() != nullptr; }));
            EXPECT_EQ(ui::Toast::current()->text(), base::localized("hint_alert_message_delete_error"));
            ASSERT_TRUE(await([&] { return userModel->messageLise().size() == 5; }));
            ui::Toast::hideCurrent();
        } else {
            // Once the server has taken the delete, a pull asks the list again.
            ASSERT_TRUE(await([&] { return deletesAnswered == 2; }));
            ASSERT_TRUE(awaitAnswers());
            table->setContentOffset({0, -table->contentInset().top});
            ui::ScrollDriver::drag(*table, {0, 100});
            ASSERT_TRUE(awaitRequests("getMessageInfoList", pages + 1));
            ASSERT_TRUE(await([&] { return !table->refreshHeader()->isRefreshing(); }));
            EXPECT_FALSE(ui::Toast::current());
        }
        settle();
        EXPECT_EQ(table->numberOfRows(0), c.rowsAfter);
        ASSERT_TRUE(cell(*screen, 2));
        EXPECT_EQ(cell(*screen, 2)->titleLabel()->text(), c.thirdRow);
    }
}

// A pull while a delete is on its way gets a page the server gave before it
// applied the delete: the message stays deleted, then and after the delete.
TEST_F(MessageScreenTest, APullWhileADeleteIsOnItsWayLeavesTheMessageDeleted) {
    serve(5);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    sim::ReplyGate gate;
    holdDelete = &gate;
    auto button = ui::ScrollDriver::swipeToDelete(*table, {0, 2});
    ASSERT_TRUE(button);
    ASSERT_TRUE(ui::InputDriver::tap(*button));
    ASSERT_TRUE(awaitRequests("deletMessage", 1));

    auto rowTitles = [&] {
        settle();
        table->layoutIfNeeded();
        std::vector<std::string> titles;
        for (std::size_t row = 0; row < table->numberOfRows(0); ++row)
            titles.push_back(cell(*screen, row)->titleLabel()->text());
        return titles;
    };
    const std::vector<std::string> shown{"类型601", "类型602", "类型604", "类型605"};
    for (const bool deleteAnswered : {false, true}) {
        SCOPED_TRACE(deleteAnswered ? "after the delete" : "while the delete is on its way");
        if (deleteAnswered) {
            gate.open();
            ASSERT_TRUE(await([&] { return deletesAnswered == 1; }));
            ASSERT_TRUE(awaitAnswers());
        }
        const auto pages = sim->requests("getMessageInfoList").size();
        pull(*table);
        ASSERT_TRUE(awaitRequests("getMessageInfoList", pages + 1));
        ASSERT_TRUE(await([&] { return !table->refreshHeader()->isRefreshing(); }));
        EXPECT_EQ(rowTitles(), shown);
        EXPECT_EQ(userModel->totalMessage(), 4);
    }
}

// A delete or a read mark made while a pull is out is not undone by the page
// it asked, taken before the change.
TEST_F(MessageScreenTest, APageAskedBeforeADeleteOrReadComesWithIt) {
    serve(5);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfRows(0), 5u);

    sim::ReplyGate gate;
    holdPage = &gate;
    const auto pages = sim->requests("getMessageInfoList").size();
    pull(*table);
    ASSERT_TRUE(awaitRequests("getMessageInfoList", pages + 1));
    ASSERT_TRUE(await([&] { return gate.waiting() == 1; })) << "the page is taken, with 603 in it";

    // Message 603 deleted, message 601 read, while that page waits.
    auto button = ui::ScrollDriver::swipeToDelete(*table, {0, 2});
    ASSERT_TRUE(button);
    ASSERT_TRUE(ui::InputDriver::tap(*button));
    ASSERT_TRUE(await([&] { return deletesAnswered == 1; }));
    ASSERT_TRUE(awaitAnswers(1)); // the page stays held
    auto reads = countPosts(QVNotificationName::message_read);
    ASSERT_TRUE(ui::ScrollDriver::tapRow(*table, {0, 0}));
    ASSERT_TRUE(await([&] { return reads->posts == 1; }));
    settle();
    rootNavigation()->popViewController(false);
    settle();

    gate.open();
    ASSERT_TRUE(awaitAnswers()) << "the held page is taken";
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    table->layoutIfNeeded();
    std::string ids;
    for (const auto& message : userModel->messageLise())
        if (message) ids += std::to_string(message->messageId) + " ";
    ASSERT_EQ(table->numberOfRows(0), 4u) << "the server holds 4; the model holds " << ids;
    EXPECT_EQ(userModel->messageLise().size(), 4u);
    EXPECT_EQ(userModel->totalMessage(), 4);
    for (std::size_t row = 0; row < 4; ++row) EXPECT_NE(cell(*screen, row)->titleLabel()->text(), "类型603");
    EXPECT_EQ(iconOf(*cell(*screen, 0)), "massage_sel");
    EXPECT_EQ(iconOf(*cell(*screen, 1)), "massage_nor");
}

} // namespace

namespace {

// A delete whose reply comes with another session's id (the platform's
// answer is not read) fails, and the list is asked again; the next delete
// goes out and is taken rather than waiting behind it for ever.
TEST_F(MessageScreenTest, ADroppedDeleteFailsAndTheNextOneGoesOut) {
    serve(5);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    auto dropped = sim::Fault::foreignSession("another-session");
    dropped.times = 1;
    sim->setFault("deletMessage", dropped);

    for (const int deletes : {1, 2}) {
        SCOPED_TRACE(deletes);
        auto button = ui::ScrollDriver::swipeToDelete(*table, {0, 2});
        ASSERT_TRUE(button);
        ASSERT_TRUE(ui::InputDriver::tap(*button));
        ASSERT_TRUE(awaitRequests("deletMessage", static_cast<std::size_t>(deletes)));
        ASSERT_TRUE(await([&] { return deletesAnswered == deletes; }));
        ASSERT_TRUE(awaitAnswers());
        // What the server holds once the answer is in (the dropped one asks
        // the list again).
        ASSERT_TRUE(await([&] {
            settle();
            return table->numberOfRows(0) == served.size() && !table->refreshHeader()->isRefreshing();
        }));
    }
    EXPECT_EQ(sim->requests("deletMessage")[1].params.value("id", 0), 604);
    EXPECT_EQ(userModel->messageLise().size(), 3u);
}

} // namespace
