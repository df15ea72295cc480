#include "ObsException.h"

ObsException::ObsException(int line, int type, const std::string& reachName)
    : line(line), type(type), reachName(reachName) {}

ObsException::ObsException(const ObsException& other) = default;

ObsException::~ObsException() = default;
