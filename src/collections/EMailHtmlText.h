// The readable text of a received message that has only an HTML form.
#pragma once

#include <string>

// The text Html (UTF-8) shows, without its markup: paragraphs and breaks as lines, entities as
// their characters, pictures left out. Nothing the HTML names is loaded, neither a file nor an
// address (style sheets and pictures stay unread). Safe on a worker thread.
std::string EMailHtmlText(const std::string& Html);
