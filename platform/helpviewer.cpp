// SPDX-License-Identifier: MIT
// The help viewer: a window with the contents of a CHM file and a browser fed from it.
#include "platform/helpviewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>
#include <vector>

#include "platform/chmfile.h"

namespace {

const QString kTitle = QStringLiteral("Aide de Calc Velmo");

// Pages are UTF-8 unless a meta charset near their start names Windows-1252
// (or ISO-8859-1, which browsers read as Windows-1252).
QString decodeText(const QByteArray& bytes)
{
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(1024));
    const QString name = charset.match(head).captured(1).toLower();
    if (name == u"windows-1252" || name == u"cp1252" || name == u"iso-8859-1" || name == u"latin1") {
        QStringDecoder cp1252("windows-1252");
        if (cp1252.isValid())
            return cp1252.decode(bytes);
        return QString::fromLatin1(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The internal path of a link inside the file ("/images/a.png"), or empty for
// a link that leaves it.
QString internalPath(const QUrl& url)
{
    if (!url.scheme().isEmpty() || !url.host().isEmpty())
        return {};
    const QString path = url.path();
    return path.startsWith(u'/') ? path : u'/' + path;
}

QString messagePage(const QString& text)
{
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(kTitle.toHtmlEscaped(), text.toHtmlEscaped());
}

// A QTextBrowser whose pages, style sheets and pictures come from the CHM.
// URLs are internal paths with no scheme ("/index.htm"), so that QTextBrowser
// resolves relative links itself and never hands them to the desktop.
class ChmBrowser : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent) {}

    void setChm(const ChmFile* chm) { m_chm = chm; }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl base(document()->metaInformation(QTextDocument::DocumentUrl));
        const QString path = internalPath(name.isRelative() ? base.resolved(name) : name);
        const auto bytes = m_chm && !path.isEmpty() ? m_chm->read(path.toStdString()) : std::nullopt;
        if (!bytes) {
            if (type == QTextDocument::HtmlResource)
                return messagePage(QStringLiteral("La page « %1 » est introuvable dans le fichier d'aide.")
                                       .arg(name.toString()));
            return {};
        }
        const auto content = QByteArray::fromStdString(*bytes);
        switch (type) {
        case QTextDocument::HtmlResource:
        case QTextDocument::StyleSheetResource:
            return decodeText(content);
        case QTextDocument::ImageResource:
            return QImage::fromData(content);
        default:
            return content;
        }
    }

private:
    const ChmFile* m_chm = nullptr;
};

class HelpViewer : public QWidget {
public:
    HelpViewer(QWidget* owner, QString file);

    // Re-reads the file and shows the topic of context, or the reason why not.
    void showContext(std::uintptr_t context);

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
    resize(900, 620);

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

void HelpViewer::showContext(std::uintptr_t context)
{
    m_browser->setChm(nullptr);
    m_chm = ChmFile(QFile::encodeName(m_file).toStdString());
    m_browser->setChm(&m_chm);
    if (!QFileInfo(m_file).isFile())
        return showMessage(QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : "
                                          "le fichier est introuvable.").arg(m_file));
    if (!m_chm.isOpen())
        return showMessage(QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : le fichier est "
                                          "endommagé ou n'est pas un fichier d'aide compilé.").arg(m_file));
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

// The .hhc is a sitemap: nested <UL> lists of <OBJECT type="text/sitemap">
// whose <param>s give the entry's "Name" and its "Local" page.
void HelpViewer::fillContents()
{
    m_contents->clear();
    const auto path = m_chm.contentsPath();
    const auto bytes = path ? m_chm.read(*path) : std::nullopt;
    if (bytes) {
        static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)"),
                                            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression attribute(QStringLiteral(R"((\w+)\s*=\s*"([^"]*)\")"));
        const QString text = decodeText(QByteArray::fromStdString(*bytes));
        std::vector<QTreeWidgetItem*> parents;
        QTreeWidgetItem* last = nullptr;
        bool inEntry = false;
        QString name, local;
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const bool closing = !m.captured(1).isEmpty();
            const QString element = m.captured(2).toLower();
            QHash<QString, QString> attributes;
            for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
                const auto am = a.next();
                attributes.insert(am.captured(1).toLower(),
                                  QTextDocumentFragment::fromHtml(am.captured(2)).toPlainText());
            }
            if (element == u"ul") {
                if (!closing)
                    parents.push_back(last);
                else if (!parents.empty()) {
                    last = parents.back();
                    parents.pop_back();
                }
            } else if (element == u"object") {
                if (!closing) {
                    inEntry = attributes.value(QStringLiteral("type")).compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
                    name.clear();
                    local.clear();
                } else if (inEntry) {
                    inEntry = false;
                    QTreeWidgetItem* parent = parents.empty() ? nullptr : parents.back();
                    last = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
                    last->setText(0, name);
                    last->setData(0, Qt::UserRole, local.isEmpty() ? QString() : QUrl(local).toString());
                }
            } else if (inEntry) {
                const QString which = attributes.value(QStringLiteral("name")).toLower();
                if (which == u"name")
                    name = attributes.value(QStringLiteral("value"));
                else if (which == u"local")
                    local = attributes.value(QStringLiteral("value"));
            }
        }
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

QHash<QString, QPointer<HelpViewer>>& viewers()
{
    static QHash<QString, QPointer<HelpViewer>> open;
    return open;
}

} // namespace

QWidget* HtmlHelpA(QWidget* owner, const std::string& file, unsigned command, std::uintptr_t data) noexcept
{
    if (command != HH_HELP_CONTEXT)
        return nullptr;
    const QString path = QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).absoluteFilePath();
    QPointer<HelpViewer>& viewer = viewers()[path];
    if (!viewer) {
        viewer = new HelpViewer(owner, path);
    } else if (viewer->parentWidget() != owner) {
        const QRect geometry = viewer->geometry();
        viewer->setParent(owner, viewer->windowFlags());
        viewer->setGeometry(geometry);
    }
    viewer->showContext(data);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}
