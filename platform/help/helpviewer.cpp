// SPDX-License-Identifier: MIT
// The help viewer: a window with the contents of a CHM file and a browser fed from it.
#include "platform/help/helpviewer.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/help/chmbrowser.h"
#include "platform/help/chmfile.h"
#include "platform/help/helptext.h"
#include "platform/help/sitemap.h"
#include "platform/webpage.h"
#include "platform/windowplacement.h"
#include "platform/x11/transientfor.h"
#include "platform/x11/windowloss.h"

namespace {

const QString kTitle = QStringLiteral("Aide de Calc Velmo");
constexpr QSize kSize(900, 620);
// The smallest that still reads well: the contents beside some twenty lines
// of a topic. Where no side of the window it opens beside has room for it,
// it covers as little of that window as it can.
constexpr QSize kMinimumSize(600, 440);

// What an entry of the contents holds beside its title.
constexpr int kPageRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;

// The viewer is a window for a screen reader, as the calculator is: the
// toolkit calls a plain top-level widget a filler.
QAccessibleInterface* viewerRole(const QString& className, QObject* object)
{
    if (className == QLatin1String("HelpViewer") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

void installAccessibleRole()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(viewerRole); });
}

// The contents are a list whose entries are drawn indented by their depth:
// the toolkit's tree offers a screen reader a column header even when it is
// hidden, and the contents, always open in full, need no branches to fold.
class IndentedEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    // 16 pixels a level, as far as 8 levels: deeper ones stay in view.
    static int indent(const QModelIndex& index) { return 16 * std::min(index.data(kDepthRole).toInt(), 8); }
};

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    HelpViewer(QWidget* owner, QByteArray file);

    // Re-reads the file and shows the topic of context, or the reason why not.
    void showContext(HelpContext context);
    // Where the pages' web links go; null for nowhere.
    void setWebPages(WebPageOpener* webPages) { m_webPages = webPages; }
    // Whether another client destroyed the window.
    bool windowLost() const { return m_loss.lost(); }

private:
    void addCloseShortcuts();
    QHBoxLayout* historyButtons();
    void connectNavigation();
    // False, with the viewer's message shown, when the file cannot be used.
    bool openFile();
    QString unmappedMessage(HelpContext context) const;
    void showMessage(const QString& text);
    void fillContents();
    void follow(const QUrl& url);
    void selectCurrentEntry(const QUrl& source);

    QByteArray m_file; // the system's bytes
    QString m_shownFile; // decoded for messages only
    ChmFile m_chm;
    QListWidget* m_contents;
    ChmBrowser* m_browser;
    WebPageOpener* m_webPages = nullptr;
    x11::WindowLossWatch m_loss{this};
};

HelpViewer::HelpViewer(QWidget* owner, QByteArray file)
    : QWidget(owner, Qt::Window), m_file(std::move(file)), m_shownFile(QFile::decodeName(m_file)),
      m_contents(new QListWidget), m_browser(new ChmBrowser(kTitle, this))
{
    installAccessibleRole();
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("helpViewer"));
    // The calculator's main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kSize);
    addCloseShortcuts();
    QHBoxLayout* buttons = historyButtons();
    connectNavigation();

    auto* splitter = new QSplitter;
    splitter->setAccessibleName(QStringLiteral("Sommaire et page d'aide"));
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
}

void HelpViewer::addCloseShortcuts()
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

// "Précédent", "Suivant" and "Accueil", following the browser's history.
QHBoxLayout* HelpViewer::historyButtons()
{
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

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    return buttons;
}

// Links and contents entries lead here; the entry of the page shown is selected.
void HelpViewer::connectNavigation()
{
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setAccessibleName(QStringLiteral("Sommaire de l'aide"));
    m_contents->setAccessibleDescription(QStringLiteral("Les rubriques du fichier d'aide ; Entrée ouvre celle choisie."));
    m_contents->setItemDelegate(new IndentedEntries(m_contents));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Page d'aide"));
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::selectCurrentEntry);
    const auto followEntry = [this](QListWidgetItem* item) { follow(QUrl(item->data(kPageRole).toString())); };
    connect(m_contents, &QListWidget::itemActivated, this, followEntry);
    connect(m_contents, &QListWidget::itemClicked, this, followEntry);
}

bool HelpViewer::openFile()
{
    m_browser->setChm(nullptr);
    m_chm = ChmFile(m_file.toStdString());
    m_browser->setChm(&m_chm);
    const QString cannotOpen = QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : ").arg(m_shownFile);
    switch (m_chm.failure()) {
    case ChmFile::Failure::None:
        return true;
    case ChmFile::Failure::Missing:
        showMessage(cannotOpen + QStringLiteral("le fichier est introuvable."));
        break;
    case ChmFile::Failure::NotAFile:
        showMessage(cannotOpen + QStringLiteral("ce chemin ne désigne pas un fichier ordinaire."));
        break;
    case ChmFile::Failure::Unreadable:
        showMessage(cannotOpen + QStringLiteral("le fichier ne peut pas être lu (accès refusé ou "
                                                "erreur de lecture)."));
        break;
    case ChmFile::Failure::NoLibrary:
        showMessage(cannotOpen + QStringLiteral("la bibliothèque qui lit les fichiers d'aide compilés (chmlib) "
                                                "est absente de ce système ; le paquet libchm1 la fournit."));
        break;
    case ChmFile::Failure::Damaged:
        showMessage(cannotOpen + QStringLiteral("le fichier est endommagé ou n'est pas un fichier "
                                                "d'aide compilé."));
        break;
    }
    return false;
}

void HelpViewer::showContext(HelpContext context)
{
    if (!openFile())
        return;
    const auto topic = m_chm.resolveContext(context);
    if (!topic)
        return showMessage(unmappedMessage(context));
    fillContents();
    const QUrl url(QString::fromStdString(*topic));
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
}

QString HelpViewer::unmappedMessage(HelpContext context) const
{
    return QStringLiteral("La rubrique d'aide numéro %1 n'existe pas dans le fichier « %2 ».")
        .arg(QString::number(context), m_shownFile);
}

void HelpViewer::showMessage(const QString& text)
{
    m_contents->clear();
    m_contents->hide();
    m_browser->clearHistory();
    m_browser->setHtml(messagePage(kTitle, text));
}

// Each entry, then those nested under it, one level further in.
void addEntries(const std::vector<SitemapEntry>& entries, QListWidget* list, int depth)
{
    for (const SitemapEntry& e : entries) {
        auto* item = new QListWidgetItem(e.name, list);
        item->setData(kPageRole, e.local.isEmpty() ? QString() : QUrl(e.local).toString());
        item->setData(kDepthRole, depth);
        addEntries(e.children, list, depth + 1);
    }
}

void HelpViewer::fillContents()
{
    m_contents->clear();
    const auto path = m_chm.contentsPath();
    if (const auto bytes = path ? m_chm.read(*path) : std::nullopt) {
        addEntries(parseSitemap(decodeHelpText(QByteArray::fromStdString(*bytes))), m_contents, 0);
    }
    m_contents->setVisible(m_contents->count() > 0);
}

// Links inside the file open here; links to the web open in the desktop's browser.
void HelpViewer::follow(const QUrl& url)
{
    if (url.isEmpty())
        return;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        if (m_webPages)
            m_webPages->open(url);
        return;
    }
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
    for (int row = 0; row < m_contents->count(); ++row) {
        QListWidgetItem* entry = m_contents->item(row);
        const QString local = chmInternalPath(QUrl(entry->data(kPageRole).toString()));
        if (!local.isEmpty() && local.compare(current, Qt::CaseInsensitive) == 0) {
            m_contents->setCurrentItem(entry);
            return;
        }
    }
}

// The open viewers by absolute file path; the application frees them as it quits.
QHash<QByteArray, QPointer<HelpViewer>>& viewers()
{
    static QHash<QByteArray, QPointer<HelpViewer>> open = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            for (const QPointer<HelpViewer>& viewer : std::as_const(viewers()))
                delete viewer.data();
            viewers().clear();
        });
        return QHash<QByteArray, QPointer<HelpViewer>>();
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

// Whether the program knows where its windows stand: xdg-shell tells a
// Wayland client no global position, and the compositor places its windows.
bool programPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The viewer's own size, within its screen, for the compositor to place.
void openAtNaturalSize(QWidget* viewer)
{
    QSize size = kSize;
    if (const QScreen* screen = viewer->screen())
        size = size.boundedTo(screen->availableGeometry().size().shrunkBy(expectedFrameMargins(viewer)));
    viewer->resize(size.expandedTo(kMinimumSize));
}

// file made absolute and without "." or ".." steps, byte for byte (no link is followed).
QByteArray absolutePath(const QByteArray& file)
{
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(file.toStdString(), failed);
    return QByteArray::fromStdString((failed ? std::filesystem::path(file.toStdString()) : path).lexically_normal());
}

} // namespace

// The viewer of file, made or reused, re-owned, set to the topic and brought forward.
QWidget* showHelpTopic(QWidget* owner, const QByteArray& file, HelpContext context, WebPageOpener* webPages) noexcept
{
    const QByteArray path = absolutePath(file);
    QPointer<HelpViewer>& viewer = viewers()[path];
    if (viewer && viewer->windowLost())
        delete viewer.data();
    const bool onScreen = viewer && viewer->isVisible();
    if (!viewer) {
        viewer = new HelpViewer(owner, path);
    } else if (viewer->parentWidget() != owner) {
        const QRect geometry = viewer->geometry();
        viewer->setParent(owner, viewer->windowFlags());
        viewer->setGeometry(geometry);
    }
    viewer->setWebPages(webPages);
    viewer->showContext(context);
    if (!onScreen && programPlacesWindows())
        placeWindowBeside(viewer, referenceWindow(owner), kSize, kMinimumSize);
    else if (!onScreen)
        openAtNaturalSize(viewer);
    viewer->show();
    if (owner)
        x11::setTransientFor(viewer, owner);
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

QWidget* HtmlHelpA(QWidget* owner, const std::string& file, HtmlHelpCommand, HelpContext context,
                   WebPageOpener* webPages) noexcept
{
    return showHelpTopic(owner, QByteArray::fromStdString(file), context, webPages);
}

#include "helpviewer.moc"
