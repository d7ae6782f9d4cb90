#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

// One program per user and session takes the files the desktop opens: a
// second start with files hands them to the running program over a local
// socket and ends, rather than search the ports again beside it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of the user's session, in the temporary folder.
    static QString defaultName();

    explicit SingleInstance(QString name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Gives files to a running program; false when none answers.
    bool handOver(const QStringList &files, int timeoutMs = 2000) const;
    // Becomes the program that takes them; false when another program already
    // does, or the socket cannot be made.
    bool listen();
    // Receives the files handed over; those that came before are given at once.
    void setReceiver(std::function<void(const QStringList &files)> receiver);

private:
    void take(const QStringList &files);

    QString name_;
    QLocalServer *server_ = nullptr;
    std::function<void(const QStringList &)> receiver_;
    QList<QStringList> waiting_;
};
