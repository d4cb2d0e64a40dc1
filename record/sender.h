#pragma once
// A class machine's sending to the school's server, on a thread of its own: what the writer
// queued in the machine's own file (Store::Queue) goes to the server in order, and is forgotten
// there only once the server has committed it. Each game and answer carries its own identity,
// which the server keeps unique, so what is sent again after a connection lost in the middle
// is there once. A server that is away, slow or restarting is tried again later, sooner at
// first and then every half minute; meanwhile everything waits in the machine's file, for this
// game or the next.
//
// The server takes a game only for a pupil of the class's list, and its answers and end only
// with the secret this machine made for it (kept in the file beside the game); what it refuses
// for good stays in the machine's file only. A pupil's settings are not sent: on the server
// they are the teacher's.

#include "record/config.h"

#include <QString>

#include <memory>

namespace record {

class SenderThread;

class Sender {
public:
    // Starts the thread, which sends at once what earlier games left queued.
    Sender(const QString& file, const ServerAddress& server);
    // A last sending when the server answered lately, then stops: a server that is away or
    // stops answering holds it up for two seconds at most; what is left waits for the next game.
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    // Something new is queued. Returns at once.
    void Wake();

private:
    std::unique_ptr<SenderThread> thread;
};

}  // namespace record
