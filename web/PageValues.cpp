// Prints what the page's script needs of the program before the program itself has loaded, as
// JSON: the address's fields with their defaults (null: none), limits and the words for them,
// the ids of the toolbar's commands and of the "Ready" prompt, and the trails' length that the
// trails' key brings when the address names none. The build runs it in node and puts its
// answer into the site's resources.js, so the script never types a number of its own.
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "view/CPSOView.h"
#include "web/PageShape.h"
#include "zarvex/CommandIds.h"

namespace {

// Exact: the script compares with these numbers.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The names and rules are the program's own plain ASCII: nothing in them needs escaping.
std::string Quoted(const std::string& text) { return '"' + text + '"'; }

const char* KindName(PageField::Kind kind)
{
    switch (kind) {
    case PageField::Kind::Size:
        return "size";
    case PageField::Kind::Weight:
        return "weight";
    case PageField::Kind::Limit:
        return "limit";
    case PageField::Kind::Whole:
        break;
    }
    return "whole";
}

}  // namespace

int main()
{
    // The largest swarm the address allows must be one the swarm's own check allows too, or
    // the view would refuse what the script accepts.
    PageValues largest;
    for (std::size_t i = 0; i < largest.size(); ++i)
        largest[i] = PageFields()[i].most;
    const auto read = ReadPageShape(largest);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        std::fprintf(stderr, "zarvex-page-values: the page's largest swarm is refused: %s\n",
                     problem->c_str());
        return 1;
    }

    std::string json = "{\n  \"fields\": [\n";
    const auto& fields = PageFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const PageField& field = fields[i];
        json += "    {\"name\": " + Quoted(field.name) + ", \"kind\": " + Quoted(KindName(field.kind)) +
                ", \"least\": " + Number(field.least) + ", \"most\": " + Number(field.most) +
                ", \"fallback\": " + (field.fallback ? Number(*field.fallback) : "null") +
                ", \"rule\": " + Quoted(PageValueRule(field)) + "}" +
                (i + 1 < fields.size() ? ",\n" : "\n");
    }
    json += "  ],\n";
    const std::pair<const char*, unsigned> commands[] = {
        {"play", ID_PLAY},   {"pause", ID_PAUSE},   {"stop", ID_STOP},
        {"reset", ID_RESET}, {"rotate", ID_ROTATE}, {"about", shell::ID_APP_ABOUT},
    };
    json += "  \"commands\": {";
    for (const auto& [name, id] : commands)
        json += std::string(name == commands[0].first ? "" : ", ") + Quoted(name) + ": " +
                std::to_string(id);
    json += "},\n  \"ready\": " + std::to_string(shell::AFX_IDS_IDLEMESSAGE) +
            ",\n  \"trailMoves\": " + std::to_string(CPSOView::kDefaultTrailMoves) + "\n}";
    std::puts(json.c_str());
    return 0;
}
