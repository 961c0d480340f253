#include "Resources.h"

#include <QApplication>
#include <QAudioDevice>
#include <QIcon>
#include <QMediaDevices>
#include <QPixmap>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <atomic>

// The resource file is compiled into a static library, so it has to be registered by hand
// (outside any namespace, as the macro requires).
static void InitVelmoraResourceFile() {
    Q_INIT_RESOURCE(velmora);
}

namespace velmora {
namespace {

std::atomic<int> g_playRequests{0};

} // namespace

void InitResources() {
    static const bool done = (InitVelmoraResourceFile(), true);
    (void)done;
}

QIcon ProgramIcon() {
    InitResources();
    QIcon icon;
    for (const char* size : {"16", "32", "48", "256"})
        icon.addFile(QStringLiteral(":/velmora/icons/velmora-%1.png").arg(QLatin1String(size)));
    return icon;
}

QPixmap DropWindowPicture(bool ready, double devicePixelRatio) {
    InitResources();
    const char* name = ready ? "drop-ready" : "drop-busy";
    QIcon icon;
    icon.addFile(QStringLiteral(":/velmora/bitmaps/%1.png").arg(QLatin1String(name)));
    icon.addFile(QStringLiteral(":/velmora/bitmaps/%1@2x.png").arg(QLatin1String(name)));
    return icon.pixmap(QSize(31, 31), devicePixelRatio);
}

QString AboutSoundUrl() {
    return QStringLiteral("qrc:/velmora/sounds/about.wav");
}

bool PlayAboutSound() {
    ++g_playRequests;
    InitResources();
    const QString url = AboutSoundUrl();
    if (!qApp)
        return false;
    if (QMediaDevices::audioOutputs().isEmpty())
        return false; // no sound card, no sound: nothing to report
    // One effect object for the run; play() returns at once and the sound plays in the
    // background, so the window stays usable.
    static QPointer<QSoundEffect> effect;
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(url));
    }
    effect->play();
    return true;
}

int WavePlayRequests() {
    return g_playRequests.load();
}

} // namespace velmora
