#pragma once

// The plug-in writes progress text of its own to standard output while it
// reads its data ("  TaxiPaths 17\r" and so on), meant for a console where
// each carriage return overwrites the last. In a file or a pipe the records
// run together into one line of thousands of characters before the summary.
// While standard output is not a terminal, this route takes the plug-in's
// text off standard output and copies it byte for byte to standard error,
// ending it with a newline, so that standard output holds wendrel-sim's
// summary alone. On a terminal nothing is routed.

#include <cstdio>

namespace sim {

class PluginOutputRoute {
 public:
  // Starts routing when standard output is not a terminal (and a scratch
  // file can be had; without one nothing is routed).
  PluginOutputRoute();
  ~PluginOutputRoute();
  PluginOutputRoute(const PluginOutputRoute&) = delete;
  PluginOutputRoute& operator=(const PluginOutputRoute&) = delete;

  // Copies to standard error what the plug-in wrote since the last call.
  void Pass();
  // A newline after the text copied when it did not end with one.
  void EndLine();
  // Pass(), EndLine() and standard output as it was. Later calls do nothing.
  void Finish();

 private:
  std::FILE* capture_ = nullptr;
  int savedStdout_ = -1;
  long copied_ = 0;
  bool lineOpen_ = false;
};

}  // namespace sim
