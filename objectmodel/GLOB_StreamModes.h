// How a stream's bytes are written and read.
#pragma once

// AsIs: the written bytes are stored as given; Encoded: they pass the stream's encoders first.
enum GLOB_StreamWriteMode { GLOB_StreamWriteAsIs = 0, GLOB_StreamWriteEncoded = 1 };
// Decoded: through the stream's decoders; Raw: the stored bytes.
enum GLOB_StreamReadMode { GLOB_StreamReadDecoded = 0, GLOB_StreamReadRaw = 1 };
