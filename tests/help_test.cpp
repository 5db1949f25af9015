// SPDX-License-Identifier: GPL-3.0-or-later
// The help book built with the game and the window that shows it.
#include "ui/help/HelpWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentItem>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using dorvane::HelpWindow;

const QString kBuiltCollection = QStringLiteral(DORVANE_BUILT_HELP_COLLECTION);
// Takes the collection's folder and puts the book's name after it, so a collection at
// /x/dorvane.qhc gives /x/dorvane.qch. The constants of one source file are initialised from top
// to bottom, so this one has to stay below kBuiltCollection.
const QString kBuiltBook = QFileInfo(kBuiltCollection).path() + QStringLiteral("/dorvane.qch");

// Keeps the error text instead of showing a box.
class QuietHelpWindow : public HelpWindow {
public:
    using HelpWindow::HelpWindow;
    // One entry for each ShowError call, in order. Tests print the list when an assertion fails,
    // and the failure test compares it whole.
    QStringList errors;

protected:
    void ShowError(const QString& text) override { errors << text; }
};

// The window's wording has to match this character for character; both failure tests compare
// against it.
QString CannotOpen(const QString& file) {
    return QStringLiteral("The help file %1 could not be opened.").arg(file);
}

// Qt fills the contents model in the background, and qWaitFor keeps events running meanwhile. "Not
// creating" is also true before the filling has begun, so the model must have rows as well. Gives
// false if that takes more than 20 seconds, and also for a book with empty contents.
bool WaitForContents(QHelpEngine* engine) {
    QHelpContentModel* model = engine->contentModel();
    return QTest::qWaitFor([model] { return !model->isCreatingContents() && model->rowCount() > 0; },
                           20000);
}

// Works as WaitForContents does, for the keyword list: it has to be idle and not empty, or the
// wait ends with false after 20 seconds.
bool WaitForIndex(QHelpEngine* engine) {
    QHelpIndexModel* model = engine->indexModel();
    return QTest::qWaitFor([model] { return !model->isCreatingIndex() && model->rowCount() > 0; },
                           20000);
}

// Keeps the file name and the fragment and drops scheme, host and folders, so a link to the place
// "bar" in hitting.html becomes "hitting.html#bar". A URL without a fragment gives the bare file
// name, with no trailing "#".
QString PageOf(const QUrl& url) {
    QString page = url.fileName();
    if (url.hasFragment()) page += QLatin1Char('#') + url.fragment();
    return page;
}

std::string Str(const QString& s) { return s.toStdString(); }

// Searches children at every depth. Gives null both when there is none and when there are several,
// so a test stops at its null check instead of working on an arbitrary one.
template <typename T>
T* Only(QWidget& window) {
    const QList<T*> found = window.findChildren<T*>();
    return found.size() == 1 ? found.first() : nullptr;
}

// ---------------------------------------------------------------- the book

TEST(HelpBook, ContentsListTheChaptersAndEveryEntryHasItsPage) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowContents()) << Str(window.errors.join('\n'));
    ASSERT_TRUE(WaitForContents(window.Engine()));

    QHelpContentModel* model = window.Engine()->contentModel();
    QStringList chapters;
    QStringList rules;
    // A std::function, because the lambda has to call itself. The ASSERT inside leaves just the
    // current call: the failure is recorded, but the levels above go on with their next rows.
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            QHelpContentItem* item = model->contentItemAt(index);
            ASSERT_NE(item, nullptr);
            // An invalid parent marks the top level, whose items are the chapters. Items directly
            // below "The rules" go to the second list; all others are just checked for their page.
            if (!parent.isValid()) chapters << item->title();
            else if (model->contentItemAt(parent)->title() == QLatin1String("The rules"))
                rules << item->title();
            // fileData gives an empty array for a page the engine does not have.
            EXPECT_FALSE(window.Engine()->fileData(item->url()).isEmpty())
                << Str(item->title()) << " -> " << Str(item->url().toString());
            visit(index);
        }
    };
    // The invalid index stands for the unseen root, so the walk starts with the chapters.
    visit(QModelIndex());

    // Both lists are compared whole, so a chapter added, renamed or moved in the book has to be
    // changed here too.
    EXPECT_EQ(chapters, (QStringList{"Welcome to Dorvane", "The rules", "Who begins",
                                     "Playing the computer", "Playing a friend", "Reviewing a game", "The menus",
                                     "Sound, level and speed", "Messages"}));
    EXPECT_EQ(rules, (QStringList{"The board", "Moving chips", "Doubles", "Hitting and the bar",
                                  "Entering from the bar", "Bearing off and winning", "Passing"}));
}

TEST(HelpBook, IndexKeywordsLeadToTheirPages) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowIndex()) << Str(window.errors.join('\n'));
    ASSERT_TRUE(WaitForIndex(window.Engine()));
    const QStringList listed = window.Engine()->indexModel()->stringList();

    struct Case {
        const char* keyword;
        const char* page;
    };
    // Pages are written as PageOf gives them: with "#" the keyword must lead to that place,
    // without it to the page with no fragment. Several keywords may share a target, as "level",
    // "Beginner" and "Advanced" do.
    const std::vector<Case> cases = {
        {"bar", "hitting.html#bar"},
        {"blot", "hitting.html"},
        {"entering", "hitting.html#entering"},
        {"bear off", "bearingoff.html"},
        {"winning", "bearingoff.html#winning"},
        {"doubles", "moving.html#doubles"},
        {"blocked point", "moving.html"},
        {"starting position", "board.html#start"},
        {"home quarter", "board.html"},
        {"pass", "passing.html"},
        {"F9", "passing.html"},
        {"who begins", "starting.html"},
        {"level", "computer.html#level"},
        {"Beginner", "computer.html#level"},
        {"Advanced", "computer.html#level"},
        {"speed", "settings.html#speed"},
        {"sound", "settings.html#sound"},
        {"vs. Computer", "computer.html"},
        {"Ctrl+C", "computer.html"},
        {"vs. Player", "twoplayers.html"},
        {"Ctrl+J", "twoplayers.html"},
        {"F1", "menus.html#help"},
        {"Exit", "menus.html#exit"},
        {"You can't move backwards.", "messages.html#moves"},
        {"It is not your turn.", "messages.html#moves"},
        {"You need to start a new game to move.", "messages.html#moves"},
        {"You have to play the", "messages.html#pass"},
    };
    for (const Case& c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        EXPECT_TRUE(listed.contains(keyword)) << c.keyword << " is not in the index";
        const QList<QHelpLink> links = window.Engine()->documentsForKeyword(keyword);
        // Exactly one target for each keyword. This has to stop the test, since first() must not
        // be called on an empty list.
        ASSERT_EQ(links.size(), 1) << c.keyword;
        EXPECT_EQ(Str(PageOf(links.first().url)), c.page) << c.keyword;
    }
}

// Follows every link from the first page on: each one must lead to a page of
// the book, and a link to a place in a page to a place that exists.
TEST(HelpBook, EveryLinkLeadsToAPageOrPlaceOfTheBook) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowContents()) << Str(window.errors.join('\n'));
    QHelpEngine* engine = window.Engine();

    // Captures what stands between the double quotes after href=, in whatever tag it occurs, not
    // just in links of the text.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QList<QUrl> queue{HelpWindow::HomePage()};
    // File names already queued. A name goes in when its page is queued, not when it is read, so
    // pages that link to each other are read once and the loop ends.
    QSet<QString> seen{HelpWindow::HomePage().fileName()};
    int links = 0;
    while (!queue.isEmpty()) {
        const QUrl page = queue.takeFirst();
        const QString html = QString::fromUtf8(engine->fileData(page));
        ASSERT_FALSE(html.isEmpty()) << Str(page.toString());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            // Relative links are resolved against the page they stand in: "#bar" in hitting.html
            // becomes that page's own URL with the fragment "bar".
            const QUrl target = page.resolved(QUrl(it.next().captured(1)));
            ++links;
            EXPECT_EQ(target.scheme(), QLatin1String("qthelp")) << Str(target.toString());
            // The page is fetched and queued without its fragment; target keeps it for the check
            // of the place below.
            QUrl file = target;
            file.setFragment(QString());
            const QByteArray data = engine->fileData(file);
            EXPECT_FALSE(data.isEmpty())
                << Str(page.fileName()) << " links to a missing " << Str(target.toString());
            if (target.hasFragment()) {
                // A place counts when the page has it as an id in double quotes: for "#bar" the
                // raw HTML must contain id="bar".
                const QByteArray anchor = "id=\"" + target.fragment().toUtf8() + "\"";
                EXPECT_TRUE(data.contains(anchor))
                    << Str(page.fileName()) << " links to a missing place " << Str(PageOf(target));
            }
            if (file.fileName().endsWith(QLatin1String(".html")) && !seen.contains(file.fileName())) {
                seen.insert(file.fileName());
                queue << file;
            }
        }
    }
    // Without this, a pattern that matches nothing would let the checks inside the loop pass
    // unused.
    EXPECT_GT(links, 0);
    // Every chapter can be reached by links from the first page.
    for (const char* page : {"rules.html", "board.html", "moving.html", "hitting.html",
                             "bearingoff.html", "passing.html", "starting.html", "computer.html",
                             "twoplayers.html", "menus.html", "settings.html", "messages.html"}) {
        EXPECT_TRUE(seen.contains(QString::fromLatin1(page))) << page;
    }
}

// ---------------------------------------------------------------- the window

TEST(HelpWindow, ContentsOpenOnTheFirstPage) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowContents()) << Str(window.errors.join('\n'));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dorvane Help"));
    auto* tabs = Only<QTabWidget>(window);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Contents"));
    EXPECT_EQ(window.Browser()->source(), HelpWindow::HomePage());
    EXPECT_EQ(window.Browser()->documentTitle(), QStringLiteral("Welcome to Dorvane"));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Playing in five steps")));
}

// The game's help contexts: 1 during a game against the computer, 2 during a
// game between two players, 3 in the review window; any other number opens the contents. One window
// serves them all in turn, as in the game.
TEST(HelpWindow, ContextNumberOpensItsTopic) {
    struct Case {
        int context;
        const char* page;
        const char* title;
    };
    // No two neighbours in this list share a page, so a ShowTopic call that left the old page in
    // place would fail. 0, 4 and -1 stand for the numbers without a topic.
    const std::vector<Case> cases = {
        {1, "computer.html", "Playing the computer"},
        {2, "twoplayers.html", "Playing a friend"},
        {0, "index.html", "Welcome to Dorvane"},
        {1, "computer.html", "Playing the computer"},
        {3, "review.html", "Reviewing a game"},
        {4, "index.html", "Welcome to Dorvane"},
        {2, "twoplayers.html", "Playing a friend"},
        {-1, "index.html", "Welcome to Dorvane"},
    };
    QuietHelpWindow window(kBuiltCollection);
    // Starting from the index makes the first ShowTopic prove that it switches to the Contents
    // tab.
    ASSERT_TRUE(window.ShowIndex());
    // The loop reads the current tree item straight after each call, without waiting, so the tree
    // has to be filled by now.
    ASSERT_TRUE(WaitForContents(window.Engine()));
    auto* tabs = Only<QTabWidget>(window);
    ASSERT_NE(tabs, nullptr);
    QHelpContentWidget* contents = window.Engine()->contentWidget();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        ASSERT_TRUE(window.ShowTopic(c.context));
        EXPECT_EQ(Str(window.Browser()->source().fileName()), c.page);
        EXPECT_EQ(Str(window.Browser()->documentTitle()), c.title);
        EXPECT_TRUE(window.Browser()->toPlainText().contains(QString::fromUtf8(c.title)));
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Contents"));
        // The contents tree follows the page shown.
        QHelpContentItem* current = window.Engine()->contentModel()->contentItemAt(contents->currentIndex());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(Str(current->title()), c.title);
    }
}

TEST(HelpWindow, IndexSearchOpensTheKeywordTyped) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowIndex()) << Str(window.errors.join('\n'));
    // A widget has keyboard focus only in the active window, so the focus check below depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* tabs = Only<QTabWidget>(window);
    auto* search = Only<QLineEdit>(window);
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Index"));
    EXPECT_TRUE(search->hasFocus());
    // The typed text is looked up in the keyword list, which therefore has to be complete before
    // the first key.
    ASSERT_TRUE(WaitForIndex(window.Engine()));

    // The start of a keyword is enough: "doubl" finds "doubles", and Return opens its page at the
    // place "doubles".
    QTest::keyClicks(search, QStringLiteral("doubl"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Str(PageOf(window.Browser()->source())), "moving.html#doubles");

    // Down in the search line moves on in the list: "bear" finds "bear off",
    // the next keyword is "bearing off".
    search->clear();
    QTest::keyClicks(search, QStringLiteral("bear"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Str(PageOf(window.Browser()->source())), "bearingoff.html");
    // Both keywords lead to bearingoff.html, so the fragment "#how" is what shows that the
    // selection moved.
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Str(PageOf(window.Browser()->source())), "bearingoff.html#how");
}

TEST(HelpWindow, LinksInAPageAreFollowedAndBackReturns) {
    QuietHelpWindow window(kBuiltCollection);
    ASSERT_TRUE(window.ShowTopic(1));
    // The click below is aimed by coordinates, which need a window that is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTextBrowser* browser = window.Browser();

    // Click the first "Who begins" link of the computer page.
    QTextCursor found = browser->document()->find(QStringLiteral("Who begins"), 0,
                                                    QTextDocument::FindCaseSensitively);
    ASSERT_FALSE(found.isNull());
    // The cursor stands at the end of the match and charFormat describes the character before it,
    // so this tells whether the words found are really a link.
    ASSERT_TRUE(found.charFormat().isAnchor());
    QTextCursor inside(browser->document());
    // Three characters in is just after "Who", well inside the link. cursorRect gives viewport
    // coordinates, so the click goes to the viewport. Nothing scrolls to the link, so it has to be
    // visible when the page opens.
    inside.setPosition(found.selectionStart() + 3);
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(Str(browser->source().fileName()), "starting.html");
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("Who begins"));

    QAction* back = nullptr;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == QLatin1String("Back")) back = action;
    ASSERT_NE(back, nullptr);
    // trigger() does nothing on a disabled action, so a missing history is caught here and not as
    // a wrong page below.
    ASSERT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(Str(browser->source().fileName()), "computer.html");
}

// Installed anywhere, the collection still finds the book beside it.
TEST(HelpWindow, CollectionWorksFromAnotherFolder) {
    // Declared before the window, so the window is destroyed first and the folder removed after
    // it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(kBuiltCollection, dir.filePath("dorvane.qhc")));
    ASSERT_TRUE(QFile::copy(kBuiltBook, dir.filePath("dorvane.qch")));

    QuietHelpWindow window(dir.filePath("dorvane.qhc"));
    ASSERT_TRUE(window.ShowTopic(2)) << Str(window.errors.join('\n'));
    EXPECT_EQ(window.Browser()->documentTitle(), QStringLiteral("Playing a friend"));
    EXPECT_TRUE(window.errors.isEmpty());
}

// ---------------------------------------------------------------- failures

TEST(HelpWindow, UnreadableHelpIsReportedByName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A collection whose book is missing.
    const QString lonely = dir.filePath("lonely/dorvane.qhc");
    // QFile::copy does not create folders, so the target's folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("lonely")));
    ASSERT_TRUE(QFile::copy(kBuiltCollection, lonely));
    // A file that is no help collection at all.
    const QString damaged = dir.filePath("damaged.qhc");
    {
        // The inner block closes the file, and so writes it out, before a window tries to open it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a help collection\n");
    }
    const QString missing = dir.filePath("nowhere/dorvane.qhc");

    struct Case {
        const char* what;
        QString collection;
        // The file the message must name. It is the collection itself, except where the book is
        // missing: there it is the .qch beside it.
        QString named;
    };
    const std::vector<Case> cases = {
        {"missing collection", missing, missing},
        {"damaged collection", damaged, damaged},
        {"collection without its book", lonely, dir.filePath("lonely/dorvane.qch")},
    };
    using Request = std::function<bool(HelpWindow&)>;
    const std::vector<std::pair<const char*, Request>> requests = {
        {"contents", [](HelpWindow& w) { return w.ShowContents(); }},
        {"index", [](HelpWindow& w) { return w.ShowIndex(); }},
        {"topic 1", [](HelpWindow& w) { return w.ShowTopic(1); }},
        {"topic 2", [](HelpWindow& w) { return w.ShowTopic(2); }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, request] : requests) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            // A new window for each of the twelve pairs, so the error list starts empty and no
            // earlier request can affect the result. The comparison below also fails if one
            // request reports twice.
            QuietHelpWindow window(c.collection);
            EXPECT_FALSE(request(window));
            EXPECT_EQ(window.errors, QStringList{CannotOpen(c.named)});
            EXPECT_FALSE(window.isVisible());
        }
    }
    // Checked last, after all four requests have tried the missing path.
    EXPECT_FALSE(QFile::exists(missing)) << "the help must not create a collection";
}

TEST(HelpWindow, MissingHelpShowsAWarningBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath("dorvane.qhc");
    QString title;
    QString text;
    QTimer answer;
    answer.setInterval(10);
    // The box is modal and holds up ShowContents until it is answered, so the answer has to come
    // from a timer running inside the box's own event loop. Ticks that find no message box do
    // nothing. Title and text are read before the click closes the box; if none appears, both stay
    // empty and the comparisons fail.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    // The plain HelpWindow, since QuietHelpWindow would replace the very box tested here. The
    // timer must already be running at this point.
    HelpWindow window(missing);
    EXPECT_FALSE(window.ShowContents());
    answer.stop();
    EXPECT_EQ(title, QStringLiteral("Dorvane Help"));
    EXPECT_EQ(text, CannotOpen(missing));
}

}  // namespace
