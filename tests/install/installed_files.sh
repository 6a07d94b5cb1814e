# The files that an install lays down under its prefix, one a line, sorted: sourced by the
# install and package tests. $with_cli is 1 when the command-line program is built too.
installed_files() {
    local id=io.github.qob.QOB size
    {
        echo bin/qob
        echo "share/applications/$id.desktop"
        echo "share/metainfo/$id.metainfo.xml"
        echo share/doc/qob/copyright
        echo "share/icons/hicolor/scalable/apps/$id.svg"
        for size in 48 64 128 256; do
            echo "share/icons/hicolor/${size}x$size/apps/$id.png"
        done
        if [ "$with_cli" = 1 ]; then
            echo bin/qob-cli
            echo share/man/man1/qob-cli.1
        fi
    } | LC_ALL=C sort
}
