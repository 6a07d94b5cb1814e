/*
 * Runs a callback in a forked child, which first drops root to a fixed unprivileged user. The
 * child carries the callback's text back over a pipe. The parent reads to end of file, reaps the
 * child, and turns any unclean exit into a "child:" message.
 */
#include "unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

} // namespace

QString runUnprivileged(const std::function<QString()>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("child: no pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("child: no fork");
    if (pid == 0) {
        ::close(fds[0]);
        // Groups and the group id are changed before the user id, because the process can no
        // longer change them once the uid is dropped. Any failure exits with status 2.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(2);
        const QByteArray answer = work().toUtf8();
        const bool sent = ::write(fds[1], answer.constData(), answer.size()) == answer.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buffer[512];
    ssize_t n;
    // read returns 0 only once every write end is closed, which is why the parent closed fds[1]
    // first.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child: ended with status %1").arg(status);
    return QString::fromUtf8(answer);
}
