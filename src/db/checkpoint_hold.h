#pragma once

/// A database file that a start may yet find damaged stays as it was found until the start has come up:
/// whatever the start writes goes no further than the write-ahead log, which can be put back as it was.
namespace tessaron::db {

/// While one lives, a connection that opens in this process copies nothing from the write-ahead log into its
/// file: neither as its commits lengthen the log, nor as it closes, which SQLite does of the last connection
/// to a file. Once none lives, each such connection checkpoints as SQLite does by default again, from its
/// next statement or as it closes. Connections that were open before are as they were, and a checkpoint asked
/// for by name still runs. Holds may overlap.
class CheckpointHold {
 public:
  CheckpointHold();
  ~CheckpointHold();
  CheckpointHold(const CheckpointHold&) = delete;
  CheckpointHold& operator=(const CheckpointHold&) = delete;
};

/// Whether a hold lives.
bool checkpoints_held();

}  // namespace tessaron::db
