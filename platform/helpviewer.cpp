// SPDX-License-Identifier: MIT
// The help viewer: a window with the contents of a CHM file and a browser fed from it.
#include "platform/helpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextObjectInterface>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>

#include "platform/besideplacement.h"
#include "platform/chmfile.h"
#include "platform/sitemap.h"

namespace {

const QString kTitle = QStringLiteral("Aide de Calc Velmo");
constexpr QSize kSize(900, 620);
constexpr QSize kMinimumSize(420, 260);
// The window manager's frame before it is known: a title bar and thin borders.
constexpr QMargins kFrameGuess(2, 28, 2, 2);

// The internal path of a link inside the file ("/images/a.png"), or empty for
// a link that leaves it.
QString internalPath(const QUrl& url)
{
    if (!url.scheme().isEmpty() || !url.host().isEmpty())
        return {};
    const QString path = url.path();
    return path.startsWith(u'/') ? path : u'/' + path;
}

// "/images/a.png" -> "/images/a@2x.png"
QString doubleDensityPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    return dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : path + QStringLiteral("@2x");
}

QString messagePage(const QString& text)
{
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(kTitle.toHtmlEscaped(), text.toHtmlEscaped());
}

// Pictures drawn at the size the page asks for (or their own, in device
// independent pixels), scaled smoothly: the toolkit's own handler scales
// without filtering, so thin strokes drop out.
class SmoothImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const QSizeF natural = imageOf(doc, f).deviceIndependentSize();
        const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {f.width(), f.height()};
        if (hasWidth)
            return {f.width(), natural.width() > 0 ? natural.height() * f.width() / natural.width() : 0};
        if (hasHeight)
            return {natural.height() > 0 ? natural.width() * f.height() / natural.height() : 0, f.height()};
        return natural;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QImage image = imageOf(doc, format.toImageFormat());
        if (image.isNull())
            return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, image);
        painter->restore();
    }

private:
    static QImage imageOf(QTextDocument* doc, const QTextImageFormat& f)
    {
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.canConvert<QImage>())
            return v.value<QImage>();
        return QImage::fromData(v.toByteArray());
    }
};

// A QTextBrowser whose pages, style sheets and pictures come from the CHM.
// URLs are internal paths with no scheme ("/index.htm"), so that QTextBrowser
// resolves relative links itself and never hands them to the desktop.
// Pictures have a double-density twin "name@2x.png" used where the screen
// asks for it.
class ChmBrowser : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new SmoothImageHandler(this));
    }

    void setChm(const ChmFile* chm) { m_chm = chm; }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl base(document()->metaInformation(QTextDocument::DocumentUrl));
        const QString path = internalPath(name.isRelative() ? base.resolved(name) : name);
        if (type == QTextDocument::ImageResource && devicePixelRatioF() > 1.0) {
            if (const auto twin = read(doubleDensityPath(path))) {
                QImage image = QImage::fromData(*twin);
                image.setDevicePixelRatio(2.0);
                if (!image.isNull())
                    return image;
            }
        }
        const auto bytes = read(path);
        if (!bytes) {
            if (type == QTextDocument::HtmlResource)
                return messagePage(QStringLiteral("La page « %1 » est introuvable dans le fichier d'aide.")
                                       .arg(name.toString()));
            return {};
        }
        switch (type) {
        case QTextDocument::HtmlResource:
        case QTextDocument::StyleSheetResource:
            return decodeHelpText(*bytes);
        case QTextDocument::ImageResource:
            return QImage::fromData(*bytes);
        default:
            return *bytes;
        }
    }

private:
    std::optional<QByteArray> read(const QString& path) const
    {
        const auto bytes = m_chm && !path.isEmpty() ? m_chm->read(path.toStdString()) : std::nullopt;
        if (!bytes)
            return std::nullopt;
        return QByteArray::fromStdString(*bytes);
    }

    const ChmFile* m_chm = nullptr;
};

class HelpViewer : public QWidget {
public:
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
    ChmFile m_chm;
    QTreeWidget* m_contents;
    ChmBrowser* m_browser;
};

HelpViewer::HelpViewer(QWidget* owner, QString file)
    : QWidget(owner, Qt::Window), m_file(std::move(file)), m_contents(new QTreeWidget),
      m_browser(new ChmBrowser(this))
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("helpViewer"));
    // The calculator's main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kSize);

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
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                  geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : kFrameGuess;
    const QRect outer = placeBeside(reference ? reference->frameGeometry() : QRect(), kSize.grownBy(frame),
                                    kMinimumSize.grownBy(frame), screen->availableGeometry());
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft());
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
    const auto topic = context <= std::numeric_limits<std::uint32_t>::max()
                           ? m_chm.resolveContext(std::uint32_t(context))
                           : std::nullopt;
    if (!topic)
        return showMessage(QStringLiteral("La rubrique d'aide numéro %1 n'existe pas dans le fichier « %2 ».")
                               .arg(QString::number(context), m_file));
    fillContents();
    const QUrl url(QString::fromStdString(*topic));
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
}

void HelpViewer::showMessage(const QString& text)
{
    m_contents->clear();
    m_contents->hide();
    m_browser->clearHistory();
    m_browser->setHtml(messagePage(text));
}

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
    if (!scheme.isEmpty())
        return;
    const QUrl target = m_browser->source().resolved(url);
    if (target != m_browser->source())
        m_browser->setSource(target);
}

// source() still names the previous page while sourceChanged is emitted.
void HelpViewer::selectCurrentEntry(const QUrl& source)
{
    const QString current = internalPath(source);
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString local = internalPath(QUrl((*it)->data(0, Qt::UserRole).toString()));
        if (!local.isEmpty() && local.compare(current, Qt::CaseInsensitive) == 0) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

// The open viewers by file; the application frees them as it quits.
QHash<QString, QPointer<HelpViewer>>& viewers()
{
    static QHash<QString, QPointer<HelpViewer>> open = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            for (const QPointer<HelpViewer>& viewer : std::as_const(viewers()))
                delete viewer.data();
            viewers().clear();
        });
        return QHash<QString, QPointer<HelpViewer>>();
    }();
    return open;
}

// Whether the X window of widget was destroyed behind the toolkit's back (by
// another client): the toolkit would go on showing and raising a window that
// no longer exists.
bool nativeWindowLost(const QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!window || !widget->testAttribute(Qt::WA_WState_Created) || !x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), &error));
    const bool lost = error != nullptr;
    std::free(error);
    return lost;
}

// The toolkit makes only dialogs and tools transient on X11, and takes
// WM_TRANSIENT_FOR away from other windows each time it shows them; an owned
// viewer is a normal window, so the property is set here once it is shown.
void setTransientFor(const QWidget* widget, const QWidget* owner)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* window = widget->windowHandle();
    const QWindow* ownerWindow = owner->window()->windowHandle();
    if (!x11 || !x11->connection() || !window || !ownerWindow)
        return;
    xcb_connection_t* connection = x11->connection();
    const auto ownerId = xcb_window_t(ownerWindow->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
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
    const QString path = QFileInfo(file).absoluteFilePath();
    QPointer<HelpViewer>& viewer = viewers()[path];
    if (viewer && nativeWindowLost(viewer))
        delete viewer.data();
    const bool onScreen = viewer && viewer->isVisible();
    if (!viewer) {
        viewer = new HelpViewer(owner, path);
    } else if (viewer->parentWidget() != owner) {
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

#include "helpviewer.moc"
