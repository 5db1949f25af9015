// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/HelpWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QWindow>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include "translations/Idioma.h"

namespace dorvane {

namespace {

// The files the game finds beside itself, logged when found (turn on with
// QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

QString Title() { return HelpWindow::tr("Dorvane Help"); }
// The help book's namespace and virtual folder, as dorvane.qhp declares them.
const QString kNamespace = QStringLiteral("org.dorvane.help");
// Begins with the same namespace as kNamespace, and the two must change together: Open() also
// reads this page to prove that the registered book can be read.
const QString kHomePage = QStringLiteral("qthelp://org.dorvane.help/doc/index.html");

QString CannotOpen(const QString& file) {
    return HelpWindow::tr("The help file %1 could not be opened.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

// A text browser that reads its pages, style sheet and pictures out of the
// help collection (qthelp:// addresses).
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {}

    // QTextBrowser calls this for each page, style sheet and picture it needs, so this one
    // override lets a whole page come out of the collection.
    QVariant loadResource(int type, const QUrl& name) override {
        QUrl url = name;
        if (url.isRelative()) url = source().resolved(url);
        if (url.scheme() == QLatin1String("qthelp")) return engine_->fileData(url);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine* engine_;
};

// Lets the arrow and page keys typed in the index's search line move through
// the keyword list below it.
class ListKeysForwarder : public QObject {
public:
    ListKeysForwarder(QWidget* list, QObject* parent) : QObject(parent), list_(list) {}

    // Returning true keeps the key from the watched line. Left, Right, Home, End and the letters
    // go on to it, so the text can still be edited while the list moves.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(list_, event);
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* list_;
};

}  // namespace

// Only builds the widgets. The collection is not set up until Open(), so the contents and index
// lists start empty. The engine must exist before BuildUi(), which takes both lists from it.
HelpWindow::HelpWindow(QString collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window), collectionFile_(std::move(collectionFile)) {
    setWindowTitle(Title());
    engine_ = new QHelpEngine(collectionFile_, this);
    // This and the filter setting are made before setupData() runs in Open(). Read-only, the
    // collection can lie in a folder the player may not write to.
    engine_->setReadOnly(true);
    engine_->setUsesFilterEngine(true);
    connect(engine_, &QHelpEngineCore::warning, this,
            [](const QString& text) { qWarning().noquote() << "Dorvane help:" << text; });
    BuildUi();
    resize(940, 680);
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::DefaultCollection() {
    // completeBaseName() drops only the last suffix: "dorvane.exe" gives "dorvane", and
    // "my.game.exe" gives "my.game", not "my".
    return Localized(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                     QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                     QStringLiteral(".qhc"));
}

QString HelpWindow::Localized(const QString& collection) {
    // The book in the language the game's texts are shown in, when it is there.
    const QString found = EnElIdioma(collection);
    // Logs only a file that exists. A missing one is still returned, and Open() reports it when
    // help is first asked for.
    if (QFileInfo(found).isFile()) qCInfo(lcArchivos).noquote() << "help" << QFileInfo(found).absoluteFilePath();
    return found;
}

QUrl HelpWindow::HomePage() { return QUrl(kHomePage); }

void HelpWindow::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setMovable(false);
    back_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
    back_->setShortcut(QKeySequence::Back);
    forward_ = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    forward_->setShortcut(QKeySequence::Forward);
    home_ = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"));
    // Nothing has been read yet, so there is nowhere to go; the browser's availability signals,
    // connected below, switch both actions from then on.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    layout->addWidget(toolBar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    tabs_ = new QTabWidget(splitter);

    // Contents: the book's chapters, as a tree.
    contentsPage_ = new QWidget;
    auto* contentsLayout = new QVBoxLayout(contentsPage_);
    contentsLayout->setContentsMargins(4, 4, 4, 4);
    // The engine hands out the same widget at each call, so SyncContents() can ask for it again
    // instead of keeping a pointer.
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setHeaderHidden(true);
    contents->setUniformRowHeights(true);
    contentsLayout->addWidget(contents);
    tabs_->addTab(contentsPage_, tr("Contents"));

    // Index: a search line over the keyword list.
    indexPage_ = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage_);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(tr("&Look for:"), indexPage_);
    search_ = new QLineEdit(indexPage_);
    search_->setClearButtonEnabled(true);
    // Makes Alt+L, from the label's "&L", put the focus on the search line.
    label->setBuddy(search_);
    QHelpIndexWidget* index = engine_->indexWidget();
    indexLayout->addWidget(label);
    indexLayout->addWidget(search_);
    indexLayout->addWidget(index, 1);
    search_->installEventFilter(new ListKeysForwarder(index, this));
    tabs_->addTab(indexPage_, tr("Index"));

    browser_ = new HelpBrowser(engine_, splitter);
    browser_->setOpenExternalLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->document()->setDocumentMargin(14);

    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // All extra width goes to the page: widening the window by 200 pixels leaves the tabs near 270
    // and takes the browser from about 670 to 870. The starting sizes add up to the window's 940.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 670});

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, [this] { ShowPage(HomePage()); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // Comes after every change of page, whether by link, Back, tree or index, so the tree follows
    // them all. Selecting the entry does not activate its link, so this does not loop.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::SyncContents);

    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::ShowPage);
    // The engine fills the tree in the background, so the first page may be shown before its entry
    // exists. The selection is therefore made again once the tree is there.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandAll();
        SyncContents(browser_->source());
    });

    connect(search_, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(search_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // The keywords also arrive in the background; text typed before then is applied to the
    // finished list.
    connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, this, [this, index] {
        if (!search_->text().isEmpty()) index->filterIndices(search_->text());
    });
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { ShowPage(document.url); });
    // A keyword that leads to several pages comes here, not to the connection above; the first
    // page is taken without asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString&) {
                if (!documents.isEmpty()) ShowPage(documents.first().url);
            });
}

// A failure is not remembered: the next request tries again, so a file put back in the meantime is
// found. After a success the checks are skipped.
bool HelpWindow::Open() {
    if (open_) return true;

    const QFileInfo collection(collectionFile_);
    // The order matters: the file is checked before setupData() opens it, and the registered books
    // can be asked for only after that.
    if (!collection.isFile() || !collection.isReadable() || !engine_->setupData() ||
        !engine_->registeredDocumentations().contains(kNamespace)) {
        ShowError(CannotOpen(collectionFile_));
        return false;
    }
    // The collection only points at the help book; the book itself must be
    // there and readable too.
    const QString book = engine_->documentationFileName(kNamespace);
    // A collection may still list a book whose file is gone. Reading the first page shows that the
    // book has content, and the message names the book, not the collection.
    if (!QFileInfo(book).isReadable() || engine_->fileData(HomePage()).isEmpty()) {
        ShowError(CannotOpen(book));
        return false;
    }
    open_ = true;
    return true;
}

void HelpWindow::ShowError(const QString& text) {
    // While the window is hidden, the box belongs to the parent, so that it appears over something
    // the player can see.
    QWidget* owner = isVisible() ? this : parentWidget();
    QMessageBox::warning(owner, Title(), text);
}

void HelpWindow::Present() {
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    // Asked for from inside a modal dialog (F1 in the starting-player dialog),
    // the window belongs to that dialog: it stands above it and takes input
    // while the dialog is up. Otherwise it stands on its own again.
    QWidget* modal = QApplication::activeModalWidget();
    // Called for its effect: it creates the native window. Before the first show windowHandle()
    // would otherwise be null and the owner could not be set ahead of show().
    winId();
    if (QWindow* ventana = windowHandle())
        ventana->setTransientParent(modal != nullptr && modal != this ? modal->windowHandle() : nullptr);
    show();
    raise();
    activateWindow();
}

// A request for the page already shown does not load it again, and without a fragment it leaves
// the reader's scroll position alone.
void HelpWindow::ShowPage(const QUrl& url) {
    if (browser_->source() == url) {
        // Same page again: make sure a link to a place in it is followed.
        if (url.hasFragment()) browser_->scrollToAnchor(url.fragment());
        return;
    }
    browser_->setSource(url);
}

void HelpWindow::SyncContents(const QUrl& page) {
    QHelpContentWidget* contents = engine_->contentWidget();
    const QModelIndex item = contents->indexOf(page);
    // Reached for a page with no entry in the tree, or while the tree is still being filled; the
    // old selection then stays.
    if (!item.isValid()) return;
    contents->setCurrentIndex(item);
    contents->scrollTo(item);
}

bool HelpWindow::ShowContents() {
    // Open() comes before Present() here and in the two methods below, so a failure shows only the
    // message and never an empty window.
    if (!Open()) return false;
    Present();
    tabs_->setCurrentWidget(contentsPage_);
    ShowPage(HomePage());
    return true;
}

bool HelpWindow::ShowIndex() {
    if (!Open()) return false;
    Present();
    tabs_->setCurrentWidget(indexPage_);
    // Keeps the page being read; the first page is loaded only when none has been shown yet.
    if (browser_->source().isEmpty()) ShowPage(HomePage());
    search_->setFocus(Qt::OtherFocusReason);
    // With the old search selected, typing replaces it.
    search_->selectAll();
    return true;
}

bool HelpWindow::ShowTopic(int context) {
    // 0 or 4, for instance, goes to the contents. ShowContents() does its own Open(), and so
    // reports a missing file by itself.
    if (context < 1 || context > 3) return ShowContents();
    if (!Open()) return false;
    // The number is looked up as text, so context 2 needs a page with the identifier "2" in the
    // book. Without one the contents are shown; with several, the first is used.
    const QList<QHelpLink> topics = engine_->documentsForIdentifier(QString::number(context));
    if (topics.isEmpty()) return ShowContents();
    Present();
    tabs_->setCurrentWidget(contentsPage_);
    ShowPage(topics.first().url);
    return true;
}

}  // namespace dorvane
