/*
 * Turns one file into recordings ready for the noise figures, with the file's extension choosing
 * between three readers. The collection reader appends one source per data set, while the text and
 * graph readers fill point vectors and append a single source each. A reader returns an empty
 * string on success and otherwise the line to show the user, and it appends nothing to the list
 * when it fails.
 */
#include "FigureSources.h"

#include "CollectionReader.h"

#include "chart/ChartStateCodec.h"
#include "files/GraphFile.h"
#include "files/ReadingsGraph.h"
#include "files/TextFileReader.h"
#include "graph/DateTimeText.h"
#include "logger/DataSetReadings.h"

#include <QFileInfo>

namespace lx742::cli {

namespace {

QString readCollection(const QString &fileName, Environment &env,
                       std::vector<FigureSource> &sources) {
    CollectionReader collection;
    const QString problem = collection.open(fileName, env);
    if (!problem.isEmpty())
        return problem;
    const DataSetStore &store = collection.store();
    // The store counts from 0 and the user from 1, so index 1 becomes set 2 with the title "Set
    // 2". A store of size 0 adds no source and still counts as read.
    for (int k = 0; k < store.size(); ++k)
        sources.push_back({k + 1, QString("Set %1").arg(k + 1), dataSetReadings(store, k)});
    return {};
}

// As "Output to Graph" turns a reading list into points.
QString readTextFile(const QString &fileName, Environment &env,
                     std::vector<FigureSource> &sources) {
    const TextReadResult read = ReadTextFile(
        fileName,
        FieldSeparators::forFile(fileName, env.conventions.locale.decimalPoint().at(0)));
    if (read.outcome == TextReadResult::Outcome::CannotOpen)
        return QString("cannot read %1").arg(fileName);
    if (read.outcome != TextReadResult::Outcome::Read)
        return QString("%1 holds no readings").arg(fileName);
    // The platform's clock goes before the system's, and env.platform may be null here.
    const QDate today =
        env.platform ? env.platform->now().date() : QDateTime::currentDateTime().date();
    const DateTimeText dates(env.conventions, today);
    ReadingsGraph graph = readingsGraphEnds(read.table, dates);
    if (graph.outcome == ReadingsGraph::Outcome::NoData)
        return QString("%1 holds no readings").arg(fileName);
    if (graph.outcome == ReadingsGraph::Outcome::EndsUnreadable)
        return QString("%1: %2 is no date and time").arg(fileName, graph.unreadableText);
    // This one value marks the gaps while the graph is filled and tells noiseReadings which points
    // to take as missing, so both calls must get the same number.
    const float nullValue = 9999.0f;
    fillReadingsGraph(graph, read.table, dates, nullValue);
    PointVectors points;
    points.xs = std::move(graph.x);
    points.ys = std::move(graph.y);
    sources.push_back(
        {1, fileName,
         noiseReadings(points, 0, points.count() - 1, 0, Weighting::Unknown, {}, nullValue)});
    return {};
}

QString readGraphFile(const QString &fileName, std::vector<FigureSource> &sources) {
    QByteArray block;
    const GraphFile::LoadResult loaded = GraphFile::load(fileName, block);
    // A file that cannot be opened or read is told apart from one with the wrong content. Any
    // other result than Ok ends in the next message, and decode runs on the block after an Ok load
    // alone.
    if (loaded == GraphFile::LoadResult::CannotOpen || loaded == GraphFile::LoadResult::ReadFailed)
        return QString("cannot read %1").arg(fileName);
    ChartContent content;
    if (loaded != GraphFile::LoadResult::Ok || !ChartStateCodec::decode(block, content))
        return QString("%1 is not a graph file").arg(fileName);
    PointVectors points;
    if (!content.subsets.empty()) {
        const Subset &curve = content.subsets.front();
        // A negative point count is raised to 0 before the cast, which would otherwise wrap it to
        // a huge number. The smallest of the three bounds wins: 500 points announced with 480 X
        // and 490 Y values gives 480, so neither copy runs past its vector.
        const size_t n =
            std::min({size_t(std::max(content.points, 0)), curve.x.size(), curve.y.size()});
        points.xs.assign(curve.x.begin(), curve.x.begin() + std::ptrdiff_t(n));
        points.ys.assign(curve.y.begin(), curve.y.begin() + std::ptrdiff_t(n));
    }
    // Points the chart never received (X 0) are no readings either.
    for (size_t i = 0; i < points.xs.size(); ++i)
        if (points.xs[i] == 0.0)
            points.ys[i] = float(content.settings.nullValueY);
    sources.push_back({1, fileName,
                       noiseReadings(points, 0, points.count() - 1, 0, Weighting::Unknown, {},
                                     float(content.settings.nullValueY))});
    return {};
}

} // namespace

QString readFigureSources(const QString &fileName, Environment &env,
                          std::vector<FigureSource> &sources) {
    // Lower case lets "night.CSV" count as csv. An unknown extension, or none, goes to the
    // collection reader, which then reports what is wrong with the file.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "txt" || suffix == "csv")
        return readTextFile(fileName, env, sources);
    if (suffix == "ghf")
        return readGraphFile(fileName, sources);
    return readCollection(fileName, env, sources);
}

} // namespace lx742::cli
