#pragma once

#include <QString>

#include <functional>

// Runs work in a child process that cannot override file permissions: as root (tests run as
// root in CI) the child first becomes the unprivileged user 65534. Returns the text work
// returned, or a line starting with "child:" when the child failed to run it.
QString runUnprivileged(const std::function<QString()>& work);
