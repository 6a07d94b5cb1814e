#pragma once
// Where the editor keeps the ROMs' journals while the benchmark runs: never the user's own data
// folder, and for an edit, a folder on the file system being measured.
#include <QByteArray>
#include <QString>

// Points the program's data folder ($XDG_DATA_HOME) at folder for as long as it lives, and back
// to what it was after. Editors made meanwhile keep their journals there; programs started
// meanwhile inherit it.
class DataFolder {
public:
    explicit DataFolder(const QString& folder);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};
