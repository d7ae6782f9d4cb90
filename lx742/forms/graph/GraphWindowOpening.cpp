/*
 * Creates graph windows through the workspace, then places and prepares them as the request asks;
 * a failed preparation still returns the window, with the message beside it.
 */
#include "forms/graph/GraphWindowOpening.h"

#include "forms/common/Workspace.h"
#include "forms/graph/Ugraph.h"

#include <QRect>
#include <algorithm>

namespace lx742 {

void placeGraphWindow(Workspace &workspace, TfrmGraph *graph, int heightShort) {
    workspace.showWindow(graph);
    const QSize area = workspace.areaSize();
    // The height stops at 100 pixels: an area 300 high and 250 short gives 100, not 50.
    workspace.placeWindow(graph,
                          QRect(0, 0, area.width(), std::max(area.height() - heightShort, 100)));
}

OpenedGraphWindow openGraphWindow(Workspace &workspace, const GraphWindowRequest &request) {
    OpenedGraphWindow opened;
    opened.graph = workspace.newGraphWindow(request.caption, request.role);
    if (request.heightShort)
        placeGraphWindow(workspace, opened.graph, *request.heightShort);
    if (request.shape)
        opened.error = opened.graph->prepare(*request.shape, request.templatePath);
    return opened;
}

} // namespace lx742
