#pragma once
// The largest block allocated while a test watches. Qt's images and libjpeg's memory come from
// malloc, which the sanitizers let a program hook and which glibc lets a program replace: a test
// program that links this library has every allocation of the process pass through it.

#include <cstddef>
#include <functional>

// The largest single allocation that work made.
std::size_t LargestAllocationOf(const std::function<void()>& work);
