// The links in a page's texts, for the extension: what its content script
// sends in one message and what its worker sends back, both packed in one
// string, so that a page of many links crosses once each way.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder::browser {

// `texts` holds a page's texts one after another; `index` gives for each the
// letter of how it is read and its length in UTF-16 code units, as
// JavaScript counts them ("h52t1044a60"):
//   h  an href or a thunderhref: its first link (a redirect's query holds one);
//   a  another attribute: its link when the link is its whole value;
//   t  the page's text, or a box's: every link in it.
// An upper-case letter: only the text's start was sent, so a link that runs
// to its end is too long.
//
// Returns a record of seven fields for each link found, each field followed
// by DEL ("\x7F"): the text's number (from 0); where the link starts and
// ends in it (UTF-16 code units); what it gives; the address as a downloader
// takes it (PrintableAddress); its file name (FileNameOf); why it gives none,
// as a page's title says it. The texts of one call are one page: the address
// and the file name are read as the page's vote on the encoding of its names
// reads them (PageVote). What it gives is "d": an address that a download follows; "n": one
// that no download does (javascript:, data:, markup); "f": none. No field holds a DEL: the address
// and the file name have theirs escaped.
std::string PageLinks(std::string_view texts, std::string_view index);

}  // namespace linkcoder::browser
