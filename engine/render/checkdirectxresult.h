// CheckDirectXResult: logs a failed DirectDraw or Direct3D result as an error entry with the text of
// the failing call, the caller's source file and line, and the description of the result.
#pragma once

#include "platform/video/ddraw.h"

#include <string>

// Does nothing for a result that is not negative.
void CheckDirectXResult(HRESULT result, const char* call, const char* file, int line);
// The description of a result: its table row, or "Unknown error (Code: N)".
std::string DescribeDirectXResult(HRESULT result);

#define QV_CHECK_DX(result, call) CheckDirectXResult((result), (call), LogSourceName(__FILE__), __LINE__)
