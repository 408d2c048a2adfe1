// Command numbers of the main menu.
#pragma once

namespace kavrel {

constexpr int CM_FILENEW = 24329;
constexpr int CM_FILEOPEN = 24330;
constexpr int CM_FILESAVE = 24333;
constexpr int CM_FILESAVEAS = 24334;
constexpr int CM_EXIT = 24340;
constexpr int CM_INPUT = 201;
constexpr int CM_RESULT = 202;
constexpr int CM_ABOUT = 203;
constexpr int CM_GRAPH = 204;

}  // namespace kavrel
