/*
 * Saves whether XDG_DATA_HOME was set and its value, points it at the folder, and the destructor
 * restores or unsets it.
 */
#include "data_folder.h"

#include <QFile>
#include <QtGlobal>

namespace {
constexpr char kVariable[] = "XDG_DATA_HOME";
}

DataFolder::DataFolder(const QString& folder)
    : m_before(qgetenv(kVariable)), m_wasSet(qEnvironmentVariableIsSet(kVariable)) {
    qputenv(kVariable, QFile::encodeName(folder));
}

DataFolder::~DataFolder() {
    if (m_wasSet)
        qputenv(kVariable, m_before);
    else
        qunsetenv(kVariable);
}
