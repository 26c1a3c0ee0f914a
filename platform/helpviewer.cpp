// SPDX-License-Identifier: MIT
// The help viewer: a window with the contents of a CHM file and a browser fed from it.
#include "platform/helpviewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>

#include "platform/besideplacement.h"
#include "platform/chmbrowser.h"
#include "platform/chmfile.h"
#include "platform/helptext.h"
#include "platform/nativewindow.h"
#include "platform/sitemap.h"

namespace {

// Shows the topics of a compiled help file in a window that pairs a contents tree with a browser.
// showHelpTopic() looks the window up by path in the viewers() table, makes or re-owns it, then
// has showContext() re-read the file, turn the context number into a page and fill the tree.
// Clicks in the tree and links in a page meet in follow(), and the browser's source changes come
// back through selectCurrentEntry(), which marks the matching entry. A file that cannot be opened
// or an unknown number ends in showMessage(), in the same window.
const QString kTitle = QStringLiteral("Aide de Calc Velmo");
// Both sizes leave out the window frame; placeBesideWindow() adds it before asking for a place and
// takes it off again.
constexpr QSize kSize(900, 620);
constexpr QSize kMinimumSize(420, 260);
// The window manager's frame before it is known: a title bar and thin borders.
constexpr QMargins kFrameGuess(2, 28, 2, 2);

class HelpViewer : public QWidget {
public:
    // Builds the widgets without opening the file; showContext() must run before there is anything
    // to read.
    HelpViewer(QWidget* owner, QString file);

    // Re-reads the file and shows the topic of context, or the reason why not.
    void showContext(std::uintptr_t context);
    // Sizes and moves the window beside reference, on its screen.
    void placeBesideWindow(const QWidget* reference);

private:
    void showMessage(const QString& text);
    void fillContents();
    void follow(const QUrl& url);
    void selectCurrentEntry(const QUrl& source);

    QString m_file;
    // The browser is handed a pointer to this member, so showContext() detaches the browser before
    // replacing the value.
    ChmFile m_chm;
    QTreeWidget* m_contents;
    ChmBrowser* m_browser;
};

HelpViewer::HelpViewer(QWidget* owner, QString file)
    : QWidget(owner, Qt::Window), m_file(std::move(file)), m_contents(new QTreeWidget),
      m_browser(new ChmBrowser(kTitle, this))
{
    setWindowTitle(kTitle);
    // referenceWindow() recognises viewers by this name and passes over them.
    setObjectName(QStringLiteral("helpViewer"));
    // The calculator's main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kSize);

    // Closing just hides the window, as it is not set to delete itself on close, so the next
    // request for the same file finds it in viewers() and reuses it.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

    auto* back = new QToolButton;
    back->setText(QStringLiteral("Précédent"));
    back->setEnabled(false);
    auto* forward = new QToolButton;
    forward->setText(QStringLiteral("Suivant"));
    forward->setEnabled(false);
    auto* home = new QToolButton;
    home->setText(QStringLiteral("Accueil"));
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderHidden(true);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // With its own link opening left on, the browser would navigate by itself and bypass the
    // choice of schemes in follow().
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::selectCurrentEntry);
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        follow(QUrl(item->data(0, Qt::UserRole).toString()));
    });
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        follow(QUrl(item->data(0, Qt::UserRole).toString()));
    });

    auto* splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    // The two widths add up to the 900 pixels of kSize; the stretch factor gives extra width to
    // the browser.
    splitter->setSizes({240, 660});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
}

void HelpViewer::placeBesideWindow(const QWidget* reference)
{
    const QScreen* screen = reference ? reference->screen() : this->screen();
    if (!screen)
        return;
    // A window shown before knows its frame.
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    // A window without a known frame reports equal rectangles, and the guess is used: 900 x 620
    // then becomes 904 x 650 for the placement.
    const QMargins frame = outer != inner ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                     outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                          : kFrameGuess;
    const QRect placed = placeBeside(reference ? reference->frameGeometry() : QRect(), kSize.grownBy(frame),
                                     kMinimumSize.grownBy(frame), screen->availableGeometry());
    // resize() counts the contents alone while move() positions the frame's corner, so the margins
    // come off the size but not off the position.
    resize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
}

void HelpViewer::showContext(std::uintptr_t context)
{
    m_browser->setChm(nullptr);
    m_chm = ChmFile(QFile::encodeName(m_file).toStdString());
    m_browser->setChm(&m_chm);
    const QString cannotOpen = QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : ").arg(m_file);
    switch (m_chm.failure()) {
    case ChmFile::Failure::None:
        break;
    case ChmFile::Failure::Missing:
        return showMessage(cannotOpen + QStringLiteral("le fichier est introuvable."));
    case ChmFile::Failure::NotAFile:
        return showMessage(cannotOpen + QStringLiteral("ce chemin ne désigne pas un fichier ordinaire."));
    case ChmFile::Failure::Unreadable:
        return showMessage(cannotOpen + QStringLiteral("le fichier ne peut pas être lu."));
    case ChmFile::Failure::Damaged:
        return showMessage(cannotOpen + QStringLiteral("le fichier est endommagé ou n'est pas un fichier "
                                                       "d'aide compilé."));
    }
    // A wider number is refused before the cast, which would otherwise wrap it onto another topic:
    // 4294967297 would become 1.
    const auto topic = context <= std::numeric_limits<std::uint32_t>::max()
                           ? m_chm.resolveContext(std::uint32_t(context))
                           : std::nullopt;
    if (!topic)
        return showMessage(QStringLiteral("La rubrique d'aide numéro %1 n'existe pas dans le fichier « %2 ».")
                               .arg(QString::number(context), m_file));
    // The tree comes before the page because selectCurrentEntry() searches it when the source
    // changes.
    fillContents();
    const QUrl url(QString::fromStdString(*topic));
    // Setting an unchanged source would not load the page again, yet the file has just been
    // re-read and a message may be covering the page.
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
}

void HelpViewer::showMessage(const QString& text)
{
    m_contents->clear();
    m_contents->hide();
    // Dropping the history keeps the back and forward buttons from leading away from the message
    // to pages visited earlier.
    m_browser->clearHistory();
    m_browser->setHtml(messagePage(kTitle, text));
}

// Adds the entries depth first, in file order. The recursion stays shallow because parseSitemap()
// limits nesting to kMaxSitemapDepth. A heading without a page stores an empty string, which
// follow() ignores.
void addEntries(const std::vector<SitemapEntry>& entries, QTreeWidget* tree, QTreeWidgetItem* parent)
{
    for (const SitemapEntry& e : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, e.name);
        item->setData(0, Qt::UserRole, e.local.isEmpty() ? QString() : QUrl(e.local).toString());
        addEntries(e.children, tree, item);
    }
}

void HelpViewer::fillContents()
{
    m_contents->clear();
    const auto path = m_chm.contentsPath();
    if (const auto bytes = path ? m_chm.read(*path) : std::nullopt) {
        addEntries(parseSitemap(decodeHelpText(QByteArray::fromStdString(*bytes))), m_contents, nullptr);
        m_contents->expandAll();
    }
    // A file with no contents path, an unreadable one or an empty list leaves the tree empty, and
    // the browser then gets the whole width.
    m_contents->setVisible(m_contents->topLevelItemCount() > 0);
}

// Links inside the file open here; links to the web open in the desktop's browser.
void HelpViewer::follow(const QUrl& url)
{
    if (url.isEmpty())
        return;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    // Schemes other than the three above are dropped; what remains is relative to the current
    // page, so "b.htm" in "/html/a.htm" leads to "/html/b.htm".
    if (!scheme.isEmpty())
        return;
    const QUrl target = m_browser->source().resolved(url);
    if (target != m_browser->source())
        m_browser->setSource(target);
}

// source() still names the previous page while sourceChanged is emitted.
void HelpViewer::selectCurrentEntry(const QUrl& source)
{
    const QString current = chmInternalPath(source);
    // The first match in tree order wins when several entries share a page. Making an item current
    // emits neither itemClicked nor itemActivated, so this does not call follow() again.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString local = chmInternalPath(QUrl((*it)->data(0, Qt::UserRole).toString()));
        if (!local.isEmpty() && local.compare(current, Qt::CaseInsensitive) == 0) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

// The open viewers by file; the application frees them as it quits.
QHash<QString, QPointer<HelpViewer>>& viewers()
{
    // The initialiser runs once, on the first call, so the quit handler is connected once; the
    // application object must exist by then.
    static QHash<QString, QPointer<HelpViewer>> open = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            // Deleting a viewer nulls its QPointer in place and leaves the table itself unchanged,
            // so the loop stays valid. One already destroyed with its owner is null and costs
            // nothing.
            for (const QPointer<HelpViewer>& viewer : std::as_const(viewers()))
                delete viewer.data();
            viewers().clear();
        });
        return QHash<QString, QPointer<HelpViewer>>();
    }();
    return open;
}

// The window that help opened without an owner goes beside: the active one,
// else any visible top-level window of the application but a viewer.
const QWidget* referenceWindow(const QWidget* owner)
{
    if (owner)
        return owner->window();
    const auto usable = [](const QWidget* w) {
        if (!w || !w->isVisible() || !w->isWindow() || w->objectName() == u"helpViewer")
            return false;
        const Qt::WindowType type = w->windowType();
        return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
    };
    if (usable(QApplication::activeWindow()))
        return QApplication::activeWindow();
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (usable(w))
            return w;
    }
    return nullptr;
}

} // namespace

QWidget* showHelpTopic(QWidget* owner, const QString& file, std::uintptr_t context) noexcept
{
    // A relative name and its absolute form share one window; symbolic links are not resolved and
    // count as separate files.
    const QString path = QFileInfo(file).absoluteFilePath();
    // A reference into the table: a new path inserts a null pointer, and the assignment below
    // stores the new viewer there.
    QPointer<HelpViewer>& viewer = viewers()[path];
    // The deletion nulls the pointer, so the test below builds a fresh viewer.
    if (viewer && nativeWindowLost(viewer))
        delete viewer.data();
    // Taken before setParent(), which hides the window; afterwards a viewer that was on screen
    // would look closed and be moved.
    const bool onScreen = viewer && viewer->isVisible();
    if (!viewer) {
        viewer = new HelpViewer(owner, path);
    } else if (viewer->parentWidget() != owner) {
        // Changing the parent can lose the window's position, so the geometry is saved and put
        // back.
        const QRect geometry = viewer->geometry();
        viewer->setParent(owner, viewer->windowFlags());
        viewer->setGeometry(geometry);
    }
    viewer->showContext(context);
    if (!onScreen)
        viewer->placeBesideWindow(referenceWindow(owner));
    viewer->show();
    if (owner)
        setTransientFor(viewer, owner);
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

QWidget* HtmlHelpA(QWidget* owner, const std::string& file, HtmlHelpCommand, std::uintptr_t data) noexcept
{
    return showHelpTopic(owner, QFile::decodeName(QByteArray::fromStdString(file)), data);
}

