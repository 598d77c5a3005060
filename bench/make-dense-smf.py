#!/usr/bin/python3
# A dense format 1 file of about SIZE bytes (fixed seed): notes that end, controllers, bends, running
# status half the time. For timing smf2blk against midicsv on the same file:
#   bench/make-dense-smf.py /tmp/dense.mid 10485760
import random, struct, sys
random.seed(20261218)
def chunk(i, b): return i + struct.pack('>I', len(b)) + b
def vl(v):
    out=[v&0x7f]; v>>=7
    while v: out.insert(0,0x80|(v&0x7f)); v>>=7
    return bytes(out)
target=int(sys.argv[2])
f=chunk(b'MThd', struct.pack('>HHH',1,17,384))
f+=chunk(b'MTrk', bytes([0,0xFF,0x51,3,7,0xA1,0x20,0,0xFF,0x2F,0]))
per=target//16
for t in range(16):
    body=bytearray(); sounding=[]; running=0
    while len(body)<per:
        c=random.randrange(16)
        body+=vl(random.randrange(48) if random.randrange(4)==0 else 0)
        if (c<8 or not sounding) and len(sounding)<24:
            k=36+random.randrange(48); st=0x90|t; d=[k,1+random.randrange(127)]; sounding.append(k)
        elif c<14 and sounding:
            i=random.randrange(len(sounding)); st=0x90|t; d=[sounding[i],0]; sounding[i]=sounding[-1]; sounding.pop()
        elif c==14: st=0xB0|t; d=[7,random.randrange(128)]
        else: st=0xE0|t; d=[random.randrange(128),random.randrange(128)]
        if st!=running or random.randrange(2): body.append(st)
        running=st; body+=bytes(d)
    body+=bytes([0,0xFF,0x2F,0])
    f+=chunk(b'MTrk', bytes(body))
open(sys.argv[1],'wb').write(f)
