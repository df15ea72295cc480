/*
 * Builds the messages for a bad observation line: Account names the reason, the observation, its
 * variable and its reach, and Describe puts the file path and line before that account.
 */
#include "ObsException.h"

#include "TextFile.h"

// Without a file line or reason, fileLine stays 0 and the reason is the calendar-date one.
ObsException::ObsException(int line, int type, const std::string& reachName)
    : line(line), type(type), reachName(reachName) {}

ObsException::ObsException(int line, int type, const std::string& reachName, int fileLine,
                           const std::string& reason)
    : line(line), type(type), reachName(reachName), fileLine(fileLine), reason(reason) {}

ObsException::ObsException(const ObsException& other) = default;

ObsException::~ObsException() = default;

std::string ObsException::Account() const {
  return reason + " (observation " + std::to_string(line) + " of variable " + std::to_string(type) + " at reach '" +
         textio::Visible(reachName) + "')";
}

std::string ObsException::Describe(const std::string& path) const {
  // fileLine is passed on even when it is 0, meaning unknown.
  return textio::FileError(path, fileLine, Account()).what();
}
