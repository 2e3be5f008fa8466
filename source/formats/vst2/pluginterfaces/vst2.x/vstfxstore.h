// Our own description of the VST 2 bank file record, as hosts store a plug-in's opaque chunk in a
// project or a bank file. The framework's VST 3 wrapper reads and writes it when the VST 3 plug-in
// takes the VST 2 plug-in's place; it holds exactly what that wrapper uses.
//
// Every number in the record is stored big-endian. The framework includes this file inside a
// namespace, so it includes no other header itself.

#ifndef TARNOVELL_VST2_FXSTORE_H
#define TARNOVELL_VST2_FXSTORE_H

#pragma pack(push, 8)

// A bank whose content is one opaque chunk ('FBCh'): 160 bytes of header, then the chunk.
struct fxBank
{
    int chunkMagic;  // 'CcnK'
    int byteSize;    // bytes that follow this field
    int fxMagic;     // 'FBCh' for an opaque chunk
    int version;     // 1 or 2
    int fxID;        // the plug-in's unique id
    int fxVersion;   // the plug-in's version
    int numPrograms; // unused for a chunk
    char future[128];

    union
    {
        struct
        {
            int size;      // bytes of chunk
            char chunk[8]; // the first bytes of the chunk; the rest follows in the same block
        } data;
    } content;
};

#pragma pack(pop)

#endif
