/*
 * Lets a second start of the program pass its file names over a local socket to the one already
 * running. The sender calls handOver, which writes the list and disconnects; the listening side
 * reads a connection once it has closed, decodes it and passes the list to take. Lists that come
 * before setReceiver has given a receiver wait in waiting_ and are delivered, in order, when it
 * does.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <utility>
#include <unistd.h>

namespace {

// One file a line; a file name cannot hold a line end worth keeping here.
QByteArray encode(const QStringList &files) {
    // An empty list becomes a lone line end, which decode turns back into an empty list.
    return files.join('\n').toUtf8() + "\n";
}

QStringList decode(const QByteArray &bytes) {
    return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
}

} // namespace

QString SingleInstance::defaultName() {
    // Per user and per display: another session starts a program of its own.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    // With only DISPLAY set to ":0", user 1000 gets "lx742-1000-0"; dropping slashes keeps the
    // name a single file in the temporary folder.
    display.remove(QRegularExpression("[^A-Za-z0-9._-]"));
    return QDir(QDir::tempPath()).filePath(QString("lx742-%1-%2").arg(::getuid()).arg(display));
}

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const QStringList &files, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encode(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // The socket may already have closed, leaving nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen() {
    {
        // A program that answers keeps the files; this one then takes none.
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(500))
            return false;
    }
    server_ = new QLocalServer(this);
    // Takes effect only if set before listen.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Left behind by a program that ended without cleaning up.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            // The list carries no length, so the disconnect marks its end.
            const auto done = [this, socket] {
                take(decode(socket->readAll()));
                socket->deleteLater();
            };
            // A sender already gone emits no further disconnected signal.
            if (socket->state() == QLocalSocket::UnconnectedState)
                done();
            else
                connect(socket, &QLocalSocket::disconnected, socket, done);
        }
    });
    return true;
}

void SingleInstance::setReceiver(std::function<void(const QStringList &files)> receiver) {
    receiver_ = std::move(receiver);
    // Emptied first, since take appends to waiting_ again if the new receiver is null.
    const QList<QStringList> waiting = std::exchange(waiting_, {});
    for (const QStringList &files : waiting)
        take(files);
}

void SingleInstance::take(const QStringList &files) {
    if (files.isEmpty())
        return;
    if (receiver_)
        receiver_(files);
    else
        waiting_ << files;
}
