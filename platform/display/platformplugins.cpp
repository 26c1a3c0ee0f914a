// SPDX-License-Identifier: MIT
// The platform plug-in folders as Qt will see them, and the plug-ins' metadata read without
// loading them.
#include "platform/display/platformplugins.h"

#include <cstdlib>

#include <sys/stat.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSettings>
#include <QString>

#include "platform/executablepath.h"

namespace {

// The interface every platform plug-in declares (QPlatformIntegrationFactoryInterface_iid).
constexpr char kPlatformInterface[] = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

bool isFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether file is a plug-in this toolkit loads (same major version, its debug kind: Qt refuses
// the others and leaves their metadata empty) for key. Its ELF section is read; nothing runs.
bool pluginOfKey(const QString& file, const QString& key)
{
    const QJsonObject meta = QPluginLoader(file).metaData();
    if (meta.value(QLatin1String("IID")).toString() != QLatin1String(kPlatformInterface))
        return false;
    const QJsonArray keys = meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue& named : keys)
        if (named.toString().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Qt's file for a platform: libq<key>.so, but the generic Wayland plug-in's is named apart.
std::string usualFile(const std::string& key)
{
    return key == "wayland" ? "libqwayland-generic.so" : "libq" + key + ".so";
}

} // namespace

std::string pluginsPathOfQtConf(const std::string& qtConf, const std::string& confFolder)
{
    if (!isFile(qtConf))
        return {};
    const QSettings settings(QString::fromStdString(qtConf), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    const QDir folder(QString::fromStdString(confFolder));
    const QString prefix =
        folder.absoluteFilePath(settings.value(QLatin1String("Paths/Prefix"), QLatin1String(".")).toString());
    const QString plugins = settings.value(QLatin1String("Paths/Plugins"), QLatin1String("plugins")).toString();
    return QDir::cleanPath(QDir(prefix).absoluteFilePath(plugins)).toStdString();
}

std::vector<std::string> platformPluginFolders()
{
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (!folder.empty() && isFolder(folder))
            folders.push_back(folder);
    };
    if (const char* direct = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); direct != nullptr)
        add(direct);
    if (const char* paths = std::getenv("QT_PLUGIN_PATH"); paths != nullptr) {
        std::string_view rest = paths;
        while (!rest.empty()) {
            const std::size_t end = rest.find(':');
            add(std::string(rest.substr(0, end)) + "/platforms");
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    // Qt reads the qt.conf beside the executable only once the application object exists;
    // before, QLibraryInfo gives the toolkit's own path.
    const std::string executableFolder = folderOfPath(executablePath());
    std::string plugins;
    for (const char* name : {"qt6.conf", "qt.conf"})
        if (plugins.empty() && !executableFolder.empty() && isFile(executableFolder + name))
            plugins = pluginsPathOfQtConf(executableFolder + name, executableFolder);
    if (plugins.empty())
        plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    add(plugins + "/platforms");
    if (!executableFolder.empty())
        add(executableFolder + "platforms");
    return folders;
}

bool platformPluginInstalled(std::string_view key, const std::vector<std::string>& folders)
{
    std::string lowered(key);
    for (char& c : lowered)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    const QString wanted = QString::fromStdString(lowered);
    for (const std::string& folder : folders) {
        const std::string usual = folder + "/" + usualFile(lowered);
        if (isFile(usual) && pluginOfKey(QString::fromStdString(usual), wanted))
            return true;
    }
    for (const std::string& folder : folders) {
        const QDir dir(QString::fromStdString(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            const QString file = dir.filePath(name);
            if (QLibrary::isLibrary(file) && isFile(file.toStdString()) && pluginOfKey(file, wanted))
                return true;
        }
    }
    return false;
}
