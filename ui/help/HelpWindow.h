// SPDX-License-Identifier: GPL-3.0-or-later
// The help window of Dorvane: shows the game's help book (a Qt help
// collection built from ui/help/book) with its contents, its keyword index and
// the page being read. The game opens it with the three help requests of its
// Help menu and F1: the contents, the keyword index, or the topic of a help
// context number (1 = a game against the computer, 2 = a game between two
// players).
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QAction;
class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

namespace dorvane {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The window reads the collection file only when it is first asked to
    // show something, so a missing help file is reported at that moment.
    explicit HelpWindow(QString collectionFile, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // The collection installed beside the program: the program's folder, its
    // base name and ".qhc" (for the program "dorvane": dorvane.qhc).
    static QString DefaultCollection();
    // The collection in the player's language beside the given one
    // (dorvane_es.qhc beside dorvane.qhc under a Spanish locale), or the
    // given one when there is none.
    static QString Localized(const QString& collection);

    // The help book's first page.
    static QUrl HomePage();

    // Shows and raises the window with the Contents tab and the first page.
    bool ShowContents();
    // Shows and raises the window with the Index tab, the keyboard focus on
    // its search line.
    bool ShowIndex();
    // Shows the page of help context 1 (playing the computer), 2 (playing a
    // friend) or 3 (reviewing a game); any other number shows the contents.
    // Each of the three returns false, after telling the player with
    // ShowError(), when the help file is missing or cannot be read.
    bool ShowTopic(int context);

    QString CollectionFile() const { return collectionFile_; }
    QHelpEngine* Engine() const { return engine_; }
    QTextBrowser* Browser() const { return browser_; }

protected:
    // Tells the player that the help cannot be shown; by default a warning
    // box titled "Dorvane Help".
    virtual void ShowError(const QString& text);

private:
    // Opens the collection the first time; reports and returns false when
    // it or the help book it names cannot be read.
    bool Open();
    void Present();
    void ShowPage(const QUrl& url);
    // Selects the page's entry in the contents tree.
    void SyncContents(const QUrl& page);
    void BuildUi();

    QString collectionFile_;
    QHelpEngine* engine_ = nullptr;
    bool open_ = false;

    QTabWidget* tabs_ = nullptr;
    QWidget* contentsPage_ = nullptr;
    QWidget* indexPage_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};

}  // namespace dorvane
