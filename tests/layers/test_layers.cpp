// The layers of the house, checked on every build: a source file may include only headers of its
// own library and of the libraries it links (directly or through their links), and a core library
// (one that does not link Qt Widgets) includes no window code at all. The library graph is the one
// CMake builds with, written to LODESTAR_LAYERS at configure time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
    std::string type;
    std::set<std::string> links;
};

struct Graph {
    std::map<std::string, Target> targets;
    std::map<fs::path, std::string> fileOwner;   // each source file of a target
    std::map<fs::path, std::string> folderOwner; // headers belong to the library of their folder
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// One line per target: name, type, source folder, sources and links, separated by tabs.
Graph readGraph(const fs::path& manifest) {
    Graph graph;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 3) continue;
        fields.resize(5);
        Target& target = graph.targets[fields[0]];
        target.type = fields[1];
        for (const auto& link : split(fields[4], ';'))
            target.links.insert(link);
        for (const auto& source : split(fields[3], ';')) {
            const fs::path file = fs::weakly_canonical(fs::path(fields[2]) / source);
            graph.fileOwner[file] = fields[0];
            auto& owner = graph.folderOwner[file.parent_path()];
            if (owner.empty() || target.type == "STATIC_LIBRARY") owner = fields[0];
        }
    }
    return graph;
}

std::set<std::string> reachable(const Graph& graph, const std::string& from) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        if (!seen.insert(name).second) continue;
        if (auto it = graph.targets.find(name); it != graph.targets.end())
            todo.insert(todo.end(), it->second.links.begin(), it->second.links.end());
    }
    return seen;
}

std::string ownerOf(const Graph& graph, const fs::path& file) {
    if (auto it = graph.fileOwner.find(file); it != graph.fileOwner.end()) return it->second;
    if (auto it = graph.folderOwner.find(file.parent_path()); it != graph.folderOwner.end()) return it->second;
    return {};
}

// Every crossing of a layer under `src`, one sentence each.
std::vector<std::string> layerFaults(const fs::path& src, const Graph& graph) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path file = fs::weakly_canonical(entry.path());
        if (file.extension() != ".cpp" && file.extension() != ".h") continue;
        const std::string owner = ownerOf(graph, file);
        if (owner.empty()) {
            faults.push_back(fs::relative(file, src).string() + " belongs to no library");
            continue;
        }
        const auto links = reachable(graph, owner);
        const bool core = !links.count("Qt6::Widgets");
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string name = m[2];
            const std::string where = fs::relative(file, src).string() + " (" + owner + ") includes " + name;
            if (m[1] == "<") {
                if (core && name.starts_with('Q')) faults.push_back(where + ": Qt in a core library");
                continue;
            }
            fs::path header = file.parent_path() / name;
            if (!fs::exists(header)) header = src / name;
            if (!fs::exists(header)) continue;
            header = fs::weakly_canonical(header);
            const std::string headerOwner = ownerOf(graph, header);
            const std::string folder = fs::relative(header, src).parent_path().string();
            if (core && (folder == "widgets" || folder.ends_with("/ui") || folder.starts_with("mainwin")))
                faults.push_back(where + ": window code in a core library");
            else if (!headerOwner.empty() && !links.count(headerOwner))
                faults.push_back(where + " of " + headerOwner + ", which " + owner + " does not link");
        }
    }
    return faults;
}

} // namespace

TEST(Layers, EveryIncludePointsDownTheLayers) {
    const Graph graph = readGraph(LODESTAR_LAYERS);
    ASSERT_FALSE(graph.targets.empty()) << "no library graph in " << LODESTAR_LAYERS;
    const auto faults = layerFaults(fs::path(LODESTAR_SOURCE_DIR) / "src", graph);
    std::string text;
    for (const auto& fault : faults)
        text += "  " + fault + "\n";
    EXPECT_TRUE(faults.empty()) << "Layers crossed:\n" << text;
}
