// What the six buttons do, what the output box and the message box then
// show, and how a handed-over link is taken, on the boxes' UTF-16 text.
// (The Qt window's form does the same on QString; both will share one.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Pressed {
  std::optional<std::wstring> output;  // the output box's new text, when there is one
  std::wstring message;                // else the message to show
};

// Button 0..5: 迅雷解密, 快车解密, QQ旋风解密, 迅雷加密, 快车加密, QQ旋风加密.
Pressed Press(int button, std::wstring_view input);

// The decode button (0..2) of the scheme that `input` starts with, else 迅雷解密.
int DecodeButtonFor(std::wstring_view input);

// The input box's text for the arguments a start was given (a link from the
// browser, its prefix spelled as the schemes write it); nothing without any.
std::optional<std::wstring> StartingInput(const std::vector<std::wstring>& arguments);
