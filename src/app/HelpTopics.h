// The help window's topic index (titles in the order the index lists them, each with the page
// it opens), the index's first-letters search and the lookup of a help page's file without
// regard to case.
#pragma once

#include <string>
#include <vector>

struct THelpTopic {
    const char* Title;
    const char* Page;
};

// The index, in its order.
const std::vector<THelpTopic>& HelpTopics();

// The first of Items whose first Text.size() characters equal Text, ASCII letters compared
// without regard to case; an empty Text gives 0; Current when none matches.
int MatchTopic(const std::vector<std::string>& Items, const std::string& Text, int Current);

// Path itself when it names an existing file; otherwise the file of Path's folder whose name
// equals Path's last part without regard to case; Path unchanged when there is none.
std::string FindHelpFile(const std::string& Path);
