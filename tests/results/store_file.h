// The record store's file looked at and changed beside the program, as
// another program (a newer tester, a backup tool) would.
#pragma once

#if defined(VN_HAVE_SQLITE)

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "results/record_store.h"

namespace vn::test {

// Runs SQL on a folder's store file; the first column of the first row.
inline std::string QueryStore(const std::filesystem::path& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(RecordStorePath(folder.string()).c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::string value;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// A store as a newer program leaves it: made by this one, then marked with a later schema version.
inline bool MakeNewerStore(const std::filesystem::path& folder, int version = 99) {
  std::filesystem::create_directories(folder);
  StoreResult opened;
  if (!RecordStore::Open(folder.string(), true, opened)) return false;
  QueryStore(folder, "PRAGMA user_version = " + std::to_string(version));
  return QueryStore(folder, "PRAGMA user_version") == std::to_string(version);
}

// Holds the store's write lock, as a backup tool's open write transaction does, until released.
class StoreHolder {
 public:
  explicit StoreHolder(const std::filesystem::path& folder) {
    sqlite3_open(RecordStorePath(folder.string()).c_str(), &db_);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~StoreHolder() { Release(); sqlite3_close(db_); }
  StoreHolder(const StoreHolder&) = delete;
  StoreHolder& operator=(const StoreHolder&) = delete;
  bool held() const { return held_; }
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace vn::test

#endif
