// Stand-in for Mac OS Carbon and CoreFoundation over POSIX: the umbrella that the code includes.
// Each area of the API has its own header, listed here.
#pragma once
