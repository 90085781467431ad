#pragma once
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "widgets/qtext.h"

#include <QStatusBar>
#include <QStringList>

namespace lodestar::test {

// The Engine Builder's field grid as "server|program" lines, the way a test compares what was captured.
inline QStringList gridRows(FieldGrid* grid) {
    QStringList rows;
    for (const auto& row : grid->rows())
        rows << toQ(row.serverValue + "|" + row.programValue);
    return rows;
}

// What the Engine Builder's status bar says now.
inline QString statusText(EngineBuilderWindow& builder) {
    return builder.statusBar()->currentMessage();
}

} // namespace lodestar::test
