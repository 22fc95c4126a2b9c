#pragma once
#include <string>

namespace orx::cli {

// Each returns the process exit status.
int Validate(const std::string& path);
int Info(const std::string& path);
int Resave(const std::string& in, const std::string& out);
int NewProject(const std::string& out);

}  // namespace orx::cli
