// Of the multi-writer only its constant is part of the library.
#pragma once

class GLOB_ObjectMultiWriter {
public:
    static int ALL_STREAMS_INDEX;
};
