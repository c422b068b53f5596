#pragma once
// Pages that a hostile web server serves to the in-game browser, each with the files it
// needs: markup that the parser nests far deeper than its tags say, layouts that never end,
// work that the page's bounds allow, images of many megapixels. Every one must be shown
// bounded (in time and memory) or as the error page.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qrwtest {

struct HostilePage {
    enum class Shown {
        ErrorPage, // the view shows its error page
        Page,      // the page itself: a green box 20 pixels square at its top left
        Either,    // the page or the error page, as the machine's speed has it
    };
    std::string name;
    std::map<std::string, std::string> files; // name -> bytes; the page is "page.html"
    Shown shown = Shown::Either;
};

// Every kind, by name.
std::vector<HostilePage> HostilePages();

// A PNG of one colour: a few kilobytes of file for as many megapixels as asked.
std::string SolidPng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue);

} // namespace qrwtest
