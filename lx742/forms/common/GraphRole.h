#pragma once

// What a graph window is for, given when it is made: the real-time graph, the
// data logger's graph with its list of data sets, or a graph read from a file.
enum class GraphRole { RealTime, DataLogger, File };
