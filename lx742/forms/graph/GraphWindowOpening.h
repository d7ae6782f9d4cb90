#pragma once

#include "forms/common/GraphRole.h"
#include "forms/graph/GraphPreparation.h"

#include <QString>
#include <optional>

class TfrmGraph;
class Workspace;

namespace lx742 {

// How a new graph window opens in the workspace.
struct GraphWindowRequest {
    QString caption;
    GraphRole role = GraphRole::File;
    // Shown across the area's whole width and this many pixels short of its
    // height; unset: where the area puts a new window.
    std::optional<int> heightShort;
    // Prepared for this shape from the template; unset: left as created, for
    // a graph that gets its state from elsewhere (a file) or later.
    std::optional<GraphShape> shape;
    QString templatePath;
};

struct OpenedGraphWindow {
    TfrmGraph *graph = nullptr; // shown, freed when closed
    QString error;              // the template could not be read: the message to show
};

// The one way the commands open a graph window: created through the
// workspace with its caption and role, placed, and prepared.
OpenedGraphWindow openGraphWindow(Workspace &workspace, const GraphWindowRequest &request);
// Shows a graph window across the area's width, heightShort pixels short of
// its height, as a request with heightShort does.
void placeGraphWindow(Workspace &workspace, TfrmGraph *graph, int heightShort);

} // namespace lx742
