// SPDX-License-Identifier: MIT
// The display's loss, as the toolkit's plug-ins report it before they exit, told in French.
#include "app/toolkitmessages.h"

#include <cstdio>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler toolkitHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The xcb plug-in's two forms and the Wayland plug-in's, each followed by exit(1).
    if (message.startsWith(QLatin1String("The X11 connection broke"))) {
        std::fputs("Calc Velmo : la connexion au serveur X est rompue (serveur arrêté ?) ; "
                   "la calculette se ferme.\n",
                   stderr);
        return;
    }
    if (message.startsWith(QLatin1String("The Wayland connection broke"))) {
        std::fputs("Calc Velmo : la connexion au compositeur Wayland est rompue (compositeur arrêté ?) ; "
                   "la calculette se ferme.\n",
                   stderr);
        return;
    }
    if (toolkitHandler != nullptr)
        toolkitHandler(type, context, message);
}

} // namespace

void sayToolkitEndsInFrench()
{
    toolkitHandler = qInstallMessageHandler(handler);
}
