// The screen crawler: starts the program as a racer does (program folder, main screen, start-up) on a real
// X display and, in every window it can reach, clicks every enabled, visible menu item, toolbar button and
// push button. Each click must show something a user can see: a new window that is visible, mapped,
// non-empty and on the screen; a message or question; a file, printer or document request (answered here,
// as a user would); a changed screen; or the end of the program. A click with none of these fails the run
// unless the allow-list below names why. New windows are crawled in turn, to a fixed depth. Prints one
// table: screen, control, effect.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

#include "app/session.h"
#include "app/ui/gui_main.h"
#include "app/ui/main_screen.h"
#include "base/prompter.h"
#include "platform/dialogs.h"
#include "platform/print_image.h"
#include "predict/match_search.h"
#include "sim/run_loop.h"

namespace {

using lw::platform::DialogRequest;

// Windows deeper than this are checked as windows but their controls are not clicked.
constexpr int kMaxDepth = 3;

const QString kMatchEntry = "Match Vehicle Performance";
const QString kProgress = "Calculation Progress";

// Controls whose click has no visible effect on purpose: screen title prefix | control -> why.
const std::map<QString, QString>& allowList() {
    static const std::map<QString, QString> list{
        {"GraphScreen|menu:File > Using Dot Matrix Printer",
         "kept for old printers' sake: the two dot-matrix items change nothing by design"},
        {"GraphScreen|menu:View > Full View", "the graph opens at full view: nothing to widen yet"},
        {"GraphScreen|toolbar:Full", "the graph opens at full view: nothing to widen yet"},
        {"GraphScreen|menu:View > Reset Timing to Original Timing", "no run has been shifted in time yet"},
        {"User Specified Graph Colors|button:loadDefaults 'Load Default Colors'",
         "a new program folder's colours are the defaults already"},
        {"Engine Specs|menu:Calculate/Edit > Re-Sort Power Curve Table",
         "an example engine's curve is in order already"},
    };
    return list;
}

QString plain(QString s) {
    s.remove('&');
    return s.simplified();
}

// Questions the crawler answers other than with the default button, to reach the screen behind them.
const std::map<std::string, lw::base::Answer>& scriptedAnswers() {
    static const std::map<std::string, lw::base::Answer> answers{
        {"Power Curve Not Found", lw::base::Answer::Yes}, // on to the engine program's switch screen
    };
    return answers;
}

// Answers every question with its default button (or as scripted above) and every input box with its
// default text (or "1"), and tells the crawler what was asked.
class RecordingPrompter : public lw::base::Prompter {
public:
    lw::base::Answer ask(const lw::base::Prompt& p) override {
        QString text = QString::fromStdString(p.title.empty() ? p.text : p.title + ": " + p.text);
        text.replace('\r', ' ');
        if (onAsk) onAsk("asks '" + text.simplified().left(70) + "'");
        const auto scripted = scriptedAnswers().find(p.title);
        return scripted != scriptedAnswers().end() ? scripted->second : lw::base::defaultAnswer(p);
    }
    std::string input(const lw::base::InputPrompt& p) override {
        if (onAsk) onAsk("input box '" + QString::fromStdString(p.title) + "'");
        return p.defaultText.empty() ? std::string("1") : p.defaultText;
    }
    std::function<void(const QString&)> onAsk;
};

enum class Kind { BarAction, MenuAction, ToolAction, Button };

struct Control {
    Kind kind;
    QString id;                         // stable across re-opening the window
    std::vector<QPointer<QMenu>> menus; // menu chain of a menu action, outermost first
    QPointer<QMenuBar> bar;
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
    QPointer<QToolBar> toolbar;
};

bool isPopup(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return t == Qt::Popup || t == Qt::ToolTip || t == Qt::SplashScreen || qobject_cast<const QMenu*>(w);
}

QString screenName(const QWidget* w) {
    QString t = plain(w->windowTitle());
    if (t.isEmpty()) t = w->objectName();
    QString cls = w->metaObject()->className();
    cls = cls.mid(cls.lastIndexOf(':') + 1);
    // The main and results screens both carry the program's caption: the class tells them apart.
    if (t.startsWith("Launchwise Pro") && t.contains('[')) return cls;
    return t.isEmpty() ? cls : t;
}

bool insideCompound(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QToolBar*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QMenuBar*>(p) || p->inherits("QAbstractSpinBox") ||
            p->inherits("QCalendarWidget"))
            return true;
    return false;
}

void addMenu(std::vector<Control>& out, QMenuBar* bar, std::vector<QPointer<QMenu>> chain, QMenu* menu,
             const QString& path) {
    // What the racer sees when the menu drops down.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    chain.push_back(menu);
    std::map<QString, int> seen;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QString name = path + " > " + plain(a->text());
        if (a->menu()) {
            addMenu(out, bar, chain, a->menu(), name);
            continue;
        }
        const int n = seen[name]++;
        Control c{Kind::MenuAction,
                  "menu:" + name + (n ? QString("#%1").arg(n) : QString()),
                  chain,
                  bar,
                  a,
                  nullptr,
                  nullptr};
        out.push_back(c);
    }
}

std::vector<Control> controlsOf(QWidget* w) {
    std::vector<Control> out;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        if (bar->window() != w || !bar->isVisible()) continue;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) {
                addMenu(out, bar, {}, a->menu(), plain(a->text()));
            } else {
                out.push_back({Kind::BarAction, "bar:" + plain(a->text()), {}, bar, a, nullptr, nullptr});
            }
        }
    }
    for (QToolBar* tb : w->findChildren<QToolBar*>()) {
        if (tb->window() != w || !tb->isVisible()) continue;
        for (QAction* a : tb->actions()) {
            if (a->isSeparator()) continue;
            auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            if (!button) continue;
            QString label = plain(a->text());
            if (label.isEmpty()) label = plain(button->text());
            if (label.isEmpty()) label = button->objectName();
            out.push_back({Kind::ToolAction, "toolbar:" + label, {}, nullptr, a, nullptr, tb});
        }
    }
    // Buttons hidden or disabled now are listed too: an earlier click (a choice, a check box) may bring
    // them up, and they are clicked when their turn comes if they are up by then.
    std::map<QString, int> seen;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w) continue;
        if (b->objectName().startsWith("qt_") || insideCompound(b, w)) continue;
        QString label = plain(b->text());
        if (!b->objectName().isEmpty()) label = b->objectName() + (label.isEmpty() ? "" : " '" + label + "'");
        if (label.isEmpty()) label = b->toolTip().left(30);
        const QString base = "button:" + label;
        const int n = seen[base]++;
        out.push_back(
            {Kind::Button, base + (n ? QString("#%1").arg(n) : QString()), {}, nullptr, nullptr, b, nullptr});
    }
    // Commands that end the program come last, so the rest is reached first.
    std::stable_partition(out.begin(), out.end(), [](const Control& c) {
        return !c.id.contains("Exit", Qt::CaseInsensitive) && !c.id.endsWith("exit") &&
               !c.id.contains("exitButton");
    });
    return out;
}

// A control the racer can click now: shown and enabled, with its menus.
bool usable(const Control& c) {
    if (c.button) return c.button->isVisible() && c.button->isEnabled();
    if (!c.action || !c.action->isVisible() || !c.action->isEnabled()) return false;
    for (const auto& m : c.menus)
        if (!m || !m->menuAction()->isVisible() || !m->menuAction()->isEnabled()) return false;
    if (c.toolbar) return c.toolbar->isVisible();
    return !c.bar || c.bar->isVisible();
}

// What the racer can see of a window, without the focus frame a click leaves behind.
size_t signature(QWidget* w) {
    QString s = w->windowTitle() + QString::number(w->isVisible());
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisible()) continue;
        s += c->metaObject()->className();
        const QRect g = c->geometry();
        s += QString("%1,%2,%3,%4,%5;")
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height())
                 .arg(c->isEnabled());
        if (auto* l = qobject_cast<QLabel*>(c)) s += l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) s += b->text() + QString::number(b->isChecked());
        if (auto* e = qobject_cast<QLineEdit*>(c)) s += e->text();
        if (auto* e = qobject_cast<QPlainTextEdit*>(c)) s += e->toPlainText();
        if (auto* e = qobject_cast<QTextEdit*>(c)) s += e->toPlainText();
        if (auto* b = qobject_cast<QComboBox*>(c)) s += b->currentText() + QString::number(b->count());
        if (auto* sl = qobject_cast<QAbstractSlider*>(c)) s += QString::number(sl->value());
        if (auto* t = qobject_cast<QTabWidget*>(c)) s += QString::number(t->currentIndex());
        if (auto* st = qobject_cast<QStackedWidget*>(c)) s += QString::number(st->currentIndex());
        if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
            if (auto* m = v->model()) {
                s += QString("%1x%2").arg(m->rowCount()).arg(m->columnCount());
                for (int r = 0; r < std::min(m->rowCount(), 400); ++r)
                    for (int k = 0; k < std::min(m->columnCount(), 40); ++k)
                        s += m->index(r, k).data().toString() + '|';
            }
            if (v->selectionModel()) s += QString::number(v->selectionModel()->selectedIndexes().size());
        }
        // A menu option's check mark, seen when the menu drops down.
        if (auto* bar = qobject_cast<QMenuBar*>(c)) {
            std::function<void(QMenu*)> marks = [&](QMenu* m) {
                for (QAction* a : m->actions()) {
                    if (a->isCheckable()) s += QString::number(a->isChecked());
                    if (a->menu()) marks(a->menu());
                }
            };
            for (QAction* a : bar->actions())
                if (a->menu()) marks(a->menu());
        }
        // Graphs and the program's own drawn panels paint themselves: their picture is what changes.
        const bool drawn =
            c->inherits("QCustomPlot") || (QString(typeid(*c).name()).contains("lw") &&
                                           c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
        if (drawn) {
            const QImage img = c->grab().toImage();
            s += QString::number(qHashBits(img.constBits(), static_cast<size_t>(img.sizeInBytes())));
        }
    }
    return qHash(s);
}

bool onScreen(QWidget* w) {
    const QRect g = w->frameGeometry();
    if (g.isEmpty()) return false;
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().intersects(g)) return true;
    return false;
}

bool mapped(QWidget* w) {
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

std::vector<QPointer<QWidget>> visibleWindows() {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !isPopup(w)) out.emplace_back(w);
    return out;
}

bool contains(const std::vector<QPointer<QWidget>>& list, const QWidget* w) {
    return std::any_of(list.begin(), list.end(), [w](const QPointer<QWidget>& p) { return p == w; });
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(2);
    }
}

class Crawler {
public:
    Crawler(lw::app::ui::MainScreen& main, RecordingPrompter& prompter, const QString& workDir,
            const QString& csv)
        : m_main(main), m_work(workDir), m_csv(csv) {
        lw::platform::setDialogAnswerer([this](const DialogRequest& r) { return answer(r); });
        prompter.onAsk = [this](const QString& what) { m_events.push_back({m_level, what, {}}); };
        main.endProgram = [this] { m_events.push_back({m_level, "ends the program", {}}); };
        m_keep.emplace_back(&main);
    }

    // The start-up as the program does it after its splash; then every control of the main screen.
    int run() {
        m_main.showMaximized();
        waitMapped(&m_main);
        fireAndCrawl(&m_main, "start-up", 0, [this] { lw::gui::bringUp(m_main); });
        crawl(&m_main, 0, 0);
        return report();
    }

private:
    struct Row {
        QString screen, control, effect;
        bool failed;
    };
    // Something a click made happen, at the click depth it happened (a deeper click reports its own).
    struct Event {
        int level;
        QString text;
        QString pdf; // a PDF file the click was to print into
    };

    std::optional<QString> answer(const DialogRequest& r) {
        const int n = ++m_dialogs;
        switch (r.kind) {
        case DialogRequest::Kind::OpenFile: {
            QString file;
            if (r.filter.contains("csv", Qt::CaseInsensitive)) file = m_csv;
            if (r.title.contains("Open a File"))
                file = QString::fromStdString(
                    (m_main.session().programFolder / "LWPFiles" / "EXAMPLES" / "BRACKET").string());
            m_events.push_back({m_level,
                                "file dialog '" + r.title + "' " +
                                    (file.isEmpty() ? "(cancelled)" : "-> " + QFileInfo(file).fileName()),
                                {}});
            return file;
        }
        case DialogRequest::Kind::SaveFile: {
            const bool pdf = r.filter.contains("pdf", Qt::CaseInsensitive);
            const QString file = QString("%1/saved-%2%3").arg(m_work).arg(n).arg(pdf ? ".pdf" : ".txt");
            m_events.push_back({m_level, "file dialog '" + r.title + "' -> " + QFileInfo(file).fileName(),
                                pdf ? file : QString()});
            return file;
        }
        case DialogRequest::Kind::PrinterSetup:
            m_events.push_back({m_level, "printer set-up (a PDF file chosen)", {}});
            return QString("%1/setup-%2.pdf").arg(m_work).arg(n);
        case DialogRequest::Kind::OpenDocument:
            m_events.push_back(
                {m_level, "document handed to the desktop: " + QFileInfo(r.start).fileName(), {}});
            return r.start;
        }
        return QString();
    }

    void waitMapped(QWidget* w, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (w && !mapped(w) && t.elapsed() < ms)
            settle(10);
    }

    // Help windows differ only in their text: one of them is crawled, the others are checked as windows.
    QString key(const QWidget* w) const {
        const QString cls = w->metaObject()->className();
        return cls.endsWith("HelpViewer") ? cls : cls + "|" + screenName(w);
    }

    // Crawls window w from control `from` on; returns the index reached (all done: the count), less when w
    // closed on the way.
    size_t crawl(QWidget* w, int depth, size_t from) {
        QPointer<QWidget> window(w);
        const QString name = screenName(w);
        std::vector<QString> ids;
        auto it = m_controls.find(key(w));
        if (it == m_controls.end()) {
            for (const Control& c : controlsOf(w))
                ids.push_back(c.id);
            it = m_controls.emplace(key(w), ids).first;
        }
        ids = it->second;
        for (size_t i = from; i < ids.size(); ++i) {
            if (!window || !window->isVisible()) return i;
            const auto now = controlsOf(window);
            const auto c =
                std::find_if(now.begin(), now.end(), [&](const Control& x) { return x.id == ids[i]; });
            if (c == now.end() || !usable(*c)) continue; // not up at this point: nothing a racer can click
            QElapsedTimer took;
            took.start();
            const bool unfinished = fireControl(window, *c, depth);
            if (m_verbose)
                std::fprintf(stderr, "%6lld ms %*s%s: %s\n", static_cast<long long>(took.elapsed()),
                             depth * 2, "", qPrintable(name), qPrintable(ids[i]));
            // This window closed under a window the click opened that is not done: the click is made
            // again when this window is opened again.
            if (unfinished) return i;
            closeStrays(window);
        }
        return ids.size();
    }

    // Closes the windows a click left open above w (its own dialogs were closed where they opened).
    void closeStrays(QWidget* w) {
        for (const auto& p : visibleWindows()) {
            if (!p || contains(m_keep, p) || p == w || keptAbove(p)) continue;
            p->close();
            settle(5);
            if (p && p->isVisible()) p->hide();
        }
    }

    // A window under one still being crawled (its parent, say) stays: the racer cannot close it past a
    // modal window either.
    bool keptAbove(const QWidget* p) const {
        for (const auto& k : m_keep)
            for (const QWidget* a = k ? k->parentWidget() : nullptr; a; a = a->parentWidget())
                if (a == p) return true;
        return false;
    }

    void trigger(const Control& c) {
        // An option that is already the chosen one changes nothing, and shows that with its check mark.
        m_alreadyChosen = (c.action && c.action->isCheckable() && c.action->isChecked()) ||
                          (c.button && qobject_cast<QRadioButton*>(c.button) && c.button->isChecked());
        switch (c.kind) {
        case Kind::Button: {
            // A check box or a round button takes the click on its box, which sits at its left end.
            QPoint at = c.button->rect().center();
            if (qobject_cast<QCheckBox*>(c.button) || qobject_cast<QRadioButton*>(c.button))
                at.setX(std::min(c.button->height() / 2 + 2, at.x()));
            QTest::mouseMove(c.button, at);
            QTest::mouseClick(c.button, Qt::LeftButton, {}, at);
            break;
        }
        case Kind::ToolAction:
            QTest::mouseClick(c.toolbar->widgetForAction(c.action), Qt::LeftButton);
            break;
        case Kind::BarAction:
            QTest::mouseClick(c.bar, Qt::LeftButton, {}, c.bar->actionGeometry(c.action).center());
            break;
        case Kind::MenuAction: {
            // Drop the menus down as the racer does, then click the item.
            QMenu* top = c.menus.front();
            QTest::mouseClick(c.bar, Qt::LeftButton, {}, c.bar->actionGeometry(top->menuAction()).center());
            for (size_t i = 1; i < c.menus.size(); ++i) {
                QMenu* parent = c.menus[i - 1];
                QTest::mouseClick(parent, Qt::LeftButton, {},
                                  parent->actionGeometry(c.menus[i]->menuAction()).center());
                waitMapped(c.menus[i], 1000);
            }
            QMenu* last = c.menus.back();
            waitMapped(last, 1000);
            m_alreadyChosen = c.action->isCheckable() && c.action->isChecked(); // as the open menu shows it
            if (!last->isVisible() || !c.action->isEnabled() || !c.action->isVisible()) {
                for (auto it = c.menus.rbegin(); it != c.menus.rend(); ++it)
                    if (*it) (*it)->hide();
                m_skipped = true;
                return;
            }
            QTest::mouseClick(last, Qt::LeftButton, {}, last->actionGeometry(c.action).center());
            break;
        }
        }
    }

    bool fireControl(QWidget* w, const Control& c, int depth) {
        return fireAndCrawl(w, c.id, depth, [this, c] {
            m_ownMenus = c.menus;
            trigger(c);
            m_ownMenus.clear();
        });
    }

    // Runs one click and finds its effect; windows it opens are checked and, to the depth limit, crawled
    // (a window that closes on the way is opened again by the same click until all its controls were
    // reached).
    // True when a window the click opened is left with controls not reached, because this window closed.
    bool fireAndCrawl(QWidget* w, const QString& control, int depth, const std::function<void()>& click) {
        // The row goes in before the rows of the windows the click opens, so the table reads top-down; a
        // click made again to reopen a window is not listed again.
        const QString done = key(w) + "|" + control;
        const bool again = !m_done.insert(done).second;
        const size_t row = m_rows.size();
        if (!again) m_rows.push_back({QString(depth * 2, ' ') + screenName(w), control, {}, false});
        QPointer<QWidget> window(w);
        for (int attempt = 0; attempt < 40; ++attempt) {
            const Outcome o = fireOnce(window, control, click, depth);
            if (attempt == 0 && !again) {
                m_rows[row].effect = o.effect;
                m_rows[row].failed = o.failed;
            }
            if (!o.leftUnfinished) return false;
            if (!window || !window->isVisible()) return true;
        }
        return false;
    }

    struct Outcome {
        QString effect;
        bool failed = false;
        bool leftUnfinished = false; // a window it opened closed before all its controls were clicked
    };

    Outcome fireOnce(QWidget* w, const QString& control, const std::function<void()>& click, int depth) {
        Outcome out;
        lw::platform::setPdfOutput({}); // every print asks for its file, so each one is seen
        const auto before = visibleWindows();
        const size_t events = m_events.size();
        const bool visibleBefore = w->isVisible();
        const size_t sig = signature(w);
        QPointer<QWidget> activeBefore = QApplication::activeWindow();
        m_skipped = false;
        m_alreadyChosen = false;
        QPointer<QWidget> target(w);
        std::vector<QString> windows;
        bool windowFault = false;

        // A window that opens is checked as the racer would see it, and crawled while it is up. Modal
        // ones are handled from inside their own event loop.
        const auto keepBefore = m_keep;
        std::vector<QPointer<QWidget>> handled;
        auto handle = [&](QWidget* raw) {
            QPointer<QWidget> nw(raw); // closing may delete it
            waitMapped(nw);
            if (!nw) return;
            const QString k = key(nw);
            QString what = "window '" + screenName(nw) + "'";
            if (!mapped(nw) || nw->frameGeometry().isEmpty() || !onScreen(nw)) {
                what += " NOT SHOWN (visible " + QString::number(nw->isVisible()) + ", mapped " +
                        QString::number(mapped(nw)) + ", on screen " + QString::number(onScreen(nw)) + ")";
                windowFault = true;
            }
            if (nw->inherits("QFileDialog") || nw->inherits("QPrintDialog") || nw->inherits("QColorDialog")) {
                what += " (a system dialog the program should ask through its hooks)";
                windowFault = true;
            }
            windows.push_back(what);
            // A progress screen's only command cancels the work it shows, and the work goes on under this
            // very call: leave it be.
            if (screenName(nw) == kProgress) return;
            const auto unfinished = m_unfinished.find(k);
            const bool resuming = unfinished != m_unfinished.end();
            if (depth + 1 <= kMaxDepth && (resuming || !m_crawled.count(k))) {
                const size_t from = resuming ? unfinished->second : 0;
                if (!resuming) {
                    m_crawled.insert(k);
                    prepare(nw);
                }
                m_keep.emplace_back(nw);
                const size_t total = controlCount(nw);
                const size_t rows = m_rows.size();
                const size_t reached = crawl(nw, depth + 1, from);
                m_keep.pop_back();
                // A window that opens and closes again with nothing new clicked is not opened again.
                if (reached < total && m_rows.size() > rows) {
                    m_unfinished[k] = reached;
                    out.leftUnfinished = true;
                } else {
                    m_unfinished.erase(k);
                }
            }
            if (nw && nw->isVisible()) closeWindow(nw);
        };
        const int level = ++m_level;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (m_level != level) return; // a deeper click is being looked after
            // A menu the click dropped down (not one the crawler opened to reach an item).
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                const bool own = std::any_of(m_ownMenus.begin(), m_ownMenus.end(),
                                             [menu](const QPointer<QMenu>& m) { return m == menu; });
                if (!own) {
                    m_events.push_back({level, "drops a menu down", {}});
                    menu->hide();
                }
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || contains(before, modal) || contains(handled, modal) || isPopup(modal)) return;
            handled.emplace_back(modal);
            handle(modal);
        });
        watch.start();
        click();
        // Effects that come a moment later (queued calls, timers).
        QElapsedTimer t;
        t.start();
        int quietFor = 50;
        while (t.elapsed() < quietFor) {
            settle(10);
            for (const auto& p : visibleWindows())
                if (p && !contains(before, p) && !contains(handled, p) && !mapped(p)) quietFor = 3000;
        }
        // Nothing yet: a busy machine may be slow to show it, so give it a little longer before judging.
        if (windows.empty() && m_events.size() == events && target && target->isVisible() &&
            signature(target) == sig) {
            QElapsedTimer more;
            more.start();
            while (more.elapsed() < 600 && m_events.size() == events && target && target->isVisible() &&
                   visibleWindows().size() == before.size())
                settle(20);
        }
        watch.stop();
        for (const auto& p : visibleWindows()) {
            if (!p || contains(before, p) || contains(handled, p)) continue;
            handled.push_back(p);
            handle(p);
        }
        --m_level;
        m_keep = keepBefore;

        QStringList effects;
        for (const auto& wtext : windows)
            effects << wtext;
        bool toldWhy = false;
        for (size_t i = events; i < m_events.size(); ++i) {
            const Event& e = m_events[i];
            if (e.level != level) continue;
            if (!effects.contains(e.text)) effects << e.text;
            if (e.text.startsWith("asks")) toldWhy = true;
            // In a new program folder with a PDF file chosen, every printout must come out.
            if (e.text.startsWith("asks 'Print: Nothing was printed")) windowFault = true;
        }
        for (size_t i = events; i < m_events.size(); ++i) {
            const Event& e = m_events[i];
            if (e.level != level || e.pdf.isEmpty()) continue;
            const QFileInfo f(e.pdf);
            if (f.exists() && f.size() > 0) {
                effects << "printed " + f.fileName();
            } else if (!toldWhy) {
                effects << "PRINTED NOTHING to " + f.fileName() + ", and said nothing";
                windowFault = true;
            }
        }
        m_events.resize(events);
        if (effects.isEmpty()) {
            if (!target || !target->isVisible()) {
                if (visibleBefore) effects << "closes the screen";
            } else if (signature(target) != sig) {
                effects << "changes the screen";
            } else if (QApplication::activeWindow() != activeBefore) {
                effects << "brings '" +
                               (QApplication::activeWindow() ? screenName(QApplication::activeWindow()) : "")
                        << "' forward";
            }
        }
        if (m_skipped) effects << "(disabled when its menu opened)";
        if (effects.isEmpty() && m_alreadyChosen) effects << "(the option already chosen: nothing to change)";
        out.effect = effects.join("; ");
        out.failed = windowFault;
        // A fallback message means the racer reached an option that was never built.
        if (out.effect.contains("not yet available")) {
            out.effect += " (an option that is not built)";
            out.failed = true;
        }
        if (out.effect.isEmpty()) {
            const auto a = std::find_if(allowList().begin(), allowList().end(), [&](const auto& e) {
                const QStringList parts = e.first.split('|');
                return screenName(w).startsWith(parts[0]) && control == parts[1];
            });
            out.effect = "NO VISIBLE EFFECT";
            out.failed = true;
            if (a != allowList().end()) {
                out.effect = "(allowed: " + a->second + ")";
                out.failed = false;
            }
        }
        return out;
    }

    // A racer's choice in a list: the item is picked as a click in the drop-down would pick it.
    static bool pick(QWidget* w, const char* name, int index) {
        auto* c = w->findChild<QComboBox*>(name);
        if (!c || index >= c->count()) return false;
        c->setCurrentIndex(index);
        emit c->activated(index);
        return true;
    }

    // A racer's entry in a box: typed, then the box is left.
    static void type(QWidget* w, const char* name, const QString& text) {
        auto* e = w->findChild<QLineEdit*>(name);
        if (!e) return;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        emit e->editingFinished();
    }

    // What a racer sets up in a window before trying its commands, so that the screens behind a choice
    // are reached as well: a full power curve (the engine program's commands), a centrifugal clutch (its
    // details screen), a weather station (its port check) and a real time slip to match.
    void prepare(QWidget* w) {
        const QString name = screenName(w);
        QString done;
        if (name.startsWith("Engine Specs") && pick(w, "list0", 2)) done = "Method: full power curve";
        if (name == "Transmission Specs" && pick(w, "list0", 1) && pick(w, "list1", 2))
            done = "Launch Device: clutch; Clutch Type: centrifugal";
        if (name == "Preferences" && pick(w, "switch4", 1)) done = "Weather station: on";
        if (name == kMatchEntry) {
            const auto& s = m_main.session();
            const lw::sim::RunResult r = lw::sim::runOnce(s.specs, s.curveTable, lw::sim::RunContext{});
            if (r.code > 0) {
                const int last = std::min(r.code, lw::sim::kTraceLastRow);
                pick(w, "spec0", 0);
                type(w, "spec1", QString::number(std::round(lw::predict::matchLaunchRpm(r, s.specs))));
                type(w, "spec2", QString::number(r.summary.sixtyFtS * 1.03, 'f', 3));
                type(w, "spec3", QString::number(r.summary.mph * 0.97, 'f', 2));
                pick(w, "spec5", static_cast<int>(r.trace.value(last, lw::sim::kColGear)) - 1);
                pick(w, "spec6", 0);
                done = "a time slip a little slower than the car runs";
            }
        }
        if (!done.isEmpty()) m_rows.push_back({"  " + name, "(prepared)", done, false});
        settle(20);
    }

    size_t controlCount(QWidget* w) {
        auto it = m_controls.find(key(w));
        if (it != m_controls.end()) return it->second.size();
        return controlsOf(w).size();
    }

    void closeWindow(QWidget* w) {
        QPointer<QWidget> p(w);
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal()) {
            d->reject();
        } else {
            w->close();
        }
        settle(5);
        if (p && p->isVisible()) p->hide();
    }

    int report() {
        int failures = 0;
        int width = 10;
        for (const auto& r : m_rows)
            width = std::max(width, static_cast<int>(r.screen.size()));
        width = std::min(width, 44);
        std::printf("%-*s | %-50s | %s\n", width, "screen", "control", "effect");
        for (const auto& r : m_rows) {
            std::printf("%-*s | %-50s | %s%s\n", width, qPrintable(r.screen.left(width)),
                        qPrintable(r.control.left(50)), r.failed ? "FAIL: " : "", qPrintable(r.effect));
            if (r.failed) ++failures;
        }
        std::printf("\n%zu controls in %zu screens; %d without a visible effect or with a window not shown\n",
                    m_rows.size(), m_crawled.size() + 1, failures);
        return failures == 0 ? 0 : 1;
    }

    lw::app::ui::MainScreen& m_main;
    QString m_work, m_csv;
    int m_dialogs = 0;
    std::vector<Event> m_events;
    std::vector<QPointer<QMenu>> m_ownMenus;
    bool m_skipped = false;
    bool m_alreadyChosen = false;
    bool m_verbose = qEnvironmentVariableIsSet("LW_CRAWL_VERBOSE");
    int m_level = 0;
    std::vector<QPointer<QWidget>> m_keep;
    std::set<QString> m_crawled;
    std::set<QString> m_done;               // window|control clicked once already
    std::map<QString, size_t> m_unfinished; // windows closed by one of their controls: where to go on
    std::map<QString, std::vector<QString>> m_controls;
    std::vector<Row> m_rows;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == "offscreen") qunsetenv("QT_QPA_PLATFORM");
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr, "crawler: needs a real X display (platform xcb), got %s\n",
                     qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    QTemporaryDir home, work;
    lw::app::Session session;
    if (!lw::gui::prepareFolder(session, home.path().toStdString())) return 2;
    RecordingPrompter prompter;
    auto main = lw::gui::makeMainScreen(session, prompter);
    Crawler crawler(*main, prompter, work.path(), argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    return crawler.run();
}
