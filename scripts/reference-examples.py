#!/usr/bin/env python3
# Writes docs/resource-script.md from docs/resource-script.md.in: each {{KEY}} becomes the
# example of that statement, cut from tests/fixtures/reference_examples.zrc.in (the fixture the
# build compiles, so the examples stay valid) with its build paths shortened, and {{TABLE}} the
# default skin's picture table that scripts/skin-picture-table.sh prints.
import os
import subprocess
import sys

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
fx=open('tests/fixtures/reference_examples.zrc.in').read()
fx=fx.replace('@ZAR_TEST_FONT_SANS@','/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf').replace('@PROJECT_SOURCE_DIR@/tests/fixtures/pictures/','pictures/').replace('@PROJECT_SOURCE_DIR@/tests/fixtures/','').replace('@PROJECT_SOURCE_DIR@/','../../')
lines=fx.split('\n')
def block(start, end=None):
    i=next(k for k,l in enumerate(lines) if l.startswith(start))
    out=[]
    for l in lines[i:]:
        if end is not None and out and l.startswith(end): break
        out.append(l)
        if end is None and l=='': break
    while out and out[-1].strip()=='': out.pop()
    return '```\n'+'\n'.join(out)+'\n```'
def ctl(kw):
    for k,l in enumerate(lines):
        s=l.strip()
        if s.startswith(kw+' ') or s.startswith(kw+','):
            out=[s]; j=k+1
            while lines[j].startswith('    ') and not lines[j].strip().startswith('//'):
                out.append('  '+lines[j].strip()); j+=1
            return '\n'.join(out)
    sys.exit('reference-examples: no ' + kw + ' statement in the fixture')
def ctlblock(kws): return '```\n'+'\n'.join(ctl(k) for k in kws)+'\n```'
def inner(first, n):
    i=lines.index(first)
    return '```\n'+'\n'.join(l[2:] for l in lines[i:i+n])+'\n```'
table=subprocess.run(['scripts/skin-picture-table.sh'],capture_output=True,text=True,check=True).stdout
doc=open('docs/resource-script.md.in').read()
for key,val in {
 'LANG':block('LANGUAGE 1','STRINGTABLE').replace('\n\n// STRINGTABLE',''),
 'STR':block('STRINGTABLE','// FONT'),'FONT':block('FONT 0','// PICTURE'),
 'PIC':block('PICTURE 200','// INCLUDE'),'INC':block('INCLUDE','// DIALOG'),
 'DLG':block('DIALOG 1','// DIALOG HEX'),'DLGHEX':block('DIALOG 2 HEX','// The control'),
 'PASSIVE':ctlblock(['CONTROL','PLAIN','LABEL','FRAME','BUMPFRAME','VSEPARATOR','HSEPARATOR','PICTURE 107']),
 'BUTTONS':ctlblock(['TEXTBUTTON','REPEATBUTTON','ICONBUTTON','DOUBLEICONBUTTON','EXPANDABLEICONBUTTON','MENUICONBUTTON','EXPANDABLEMENUICONBUTTON','CHECKBOX','RADIOBUTTON','FRAMECHECKBOX']),
 'OTHERS':ctlblock(['EDIT','MULTILINEEDIT','LISTBOX','TREELISTBOX','COMBOBOX','SLIDER','PICTURESLIDER','VSCROLLBAR','HSCROLLBAR','USERDISPLAY','PROGRESS','UPDOWNEDIT','UPDOWNBUTTON']),
 'GROUP':inner('  GROUP 108, 0, 0, 0, 0 FLAGS 0x1',5),'TABS':inner('  TABS 400, 0, 0, 400, 23 MODE 0',12),
 'RECORD':ctlblock(['RECORD']),'MENU':block('MENU 1','// MENU HEX'),'MENUHEX':block('MENU 2 HEX','// ACCELERATORS'),
 'ACC':block('ACCELERATORS'),'TABLE':table}.items():
    doc=doc.replace('{{'+key+'}}',val)
assert '{{' not in doc, doc[doc.index('{{'):][:40]
open('docs/resource-script.md','w').write(doc)
